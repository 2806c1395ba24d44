/*
 * Runs the wolf hunt: Build lays out four looping wolves with civilians among them, and
 * OnCharacterShot counts the kills. The count is the static DrugDealers::killed, which lives in
 * the drug dealers' code, since the mission object itself is const here. Both outcomes set it back
 * to 0, so a later attempt does not start with old kills.
 */
#include "game/missions/wolves.h"

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/missions/drug_dealers.h"
#include "kits/spline/spline_follower.h"

namespace game::missions {

using k9::GameObject;
using k9::Log;
using levels::Look;

void Wolves::OnCharacterShot(const CharacterShot& shot) const {
    GameObject* g = shot.struck;
    if (shot.tag == kTagWolves) {
        ++DrugDealers::killed;
        Log::Info("Wolf Gone...");
        Kill(g, true);
        Finish(g);
        // Four wolves are placed and three are enough. With the count back at 0, shooting the
        // fourth after the win makes it 1 and does not ask for success again.
        if (DrugDealers::killed >= kWolvesToWin) {
            RequestSuccess();
            DrugDealers::killed = 0;
        }
    } else if (shot.tag == kTagInnocent) {
        Log::Info("Innocent Gone...");
        Kill(g);
        Finish(g);
        RequestFailure();
        DrugDealers::killed = 0;
    }
}

void Wolves::Build(const Stage& stage) const {
    const Site& site = stage.site;
    GameObject* root = stage.root;
    // The kill count the wolves add to starts from 0 with the level.
    root->CreateChild("DrugDealers")->AddComponent<DrugDealers>();
    const Spot dens[4] = {{20, -3}, {27, 3}, {33, -2}, {38, 4}};
    for (int i = 0; i < 4; ++i) {
        k9::Vec3 c = site.At(dens[i].along, dens[i].across);
        GameObject* wolf = levels::Wolf(root, fmt::format("Wolf {}", i + 1), c, -site.along);
        auto* loop =
            levels::Path(root, fmt::format("Wolf {} path", i + 1), Loop(c, 2.0f + 0.5f * float(i % 2), 1.5f), true);
        // Each wolf walks at its own pace, from 1.3 up to 1.9, so the pack does not move in step.
        levels::Walk(wolf, loop, 1.3f + 0.2f * float(i), true, k9::kits::PathLoop::Loop);
        // The pack howls from the first den and growls at whoever comes near.
        auto* voice = Sound(wolf->CreateChild("Voice"), i == 0 ? sound::Sfx::WolfHowl : sound::Sfx::WolfGrowl, true);
        voice->minDistance = i == 0 ? 8.0f : 3.0f;
        voice->maxDistance = i == 0 ? 110.0f : 30.0f;
    }
    Crowd(root, site, "Civilian", kTagInnocent, Look::Civilian, {{14, kPavement}, {24, -kPavement}, {30, 0.5f}});
    Strollers(root, site, "Walker", kTagInnocent, {{22, 1}, {35, -4}}, 1.0f);
}

BotPlan Wolves::Bot() const { return {.winTargets = {kTagWolves}, .carelessTargets = {kTagInnocent}}; }

}  // namespace game::missions
