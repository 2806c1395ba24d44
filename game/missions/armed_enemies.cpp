/*
 * Runs the levels fought against armed men, from placing them to deciding the win. BuildMen
 * creates the rigs and lists them on a Level3, which publishes itself through `instance` once it
 * starts. When a rig dies, its callback marks the man's PersonState as dead, and each later flesh
 * hit makes AllDown check the list again. The pair and the gang differ in their men, their props
 * and what a shot civilian costs.
 */
#include "game/missions/armed_enemies.h"

#include <cmath>
#include <fmt/format.h>

#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/combat/person_state.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/fps_builder.h"

namespace game {

void Level3::Start() { instance = this; }

}  // namespace game

namespace game::missions {

using k9::GameObject;
using k9::Log;
using levels::Look;

// Only the first `count_` entries are checked. A script that has not started yet, or a list
// shorter than `count_`, counts as "not down", so an empty list can never win the level. With a
// count of 2 and one man dead, the loop stops at the second man and returns false.
bool ArmedMen::AllDown() const {
    Level3* script = Level3::instance.get();
    if (!script || int(script->enemies.size()) < count_) return false;
    for (int i = 0; i < count_; ++i)
        if (!IsDead(script->enemies[size_t(i)].get())) return false;
    return true;
}

// Places one man per spot, in the order given. There must be at least as many spots as the
// mission's count, or AllDown can never become true. Each man's seed is stepped from the first: 11
// with a step of 7 gives 11 and 18.
void ArmedMen::BuildMen(const Stage& stage, const char* scriptName, const char* name, const std::vector<Spot>& spots,
                        float hitPoints, unsigned seed, unsigned seedStep) const {
    GameObject* root = stage.root;
    const Site& site = stage.site;
    // The pointer is kept locally because Level3::instance is set only in Start, so it cannot be
    // relied on while the level is being built.
    auto* script = root->CreateChild(scriptName)->AddComponent<Level3>();
    for (size_t i = 0; i < spots.size(); ++i) {
        k9::kits::ArmedEnemyRig rig = k9::kits::BuildArmedEnemy(
            *root->scene(), {.name = fmt::format("{} {}", name, i + 1),
                             .position = site.At(spots[i].along, spots[i].across),
                             .yawDegrees = glm::degrees(std::atan2(-site.along.x, -site.along.z)),
                             .hitPoints = hitPoints,
                             .seed = seed + unsigned(i) * seedStep,
                             .parent = root});
        auto* state = rig.root->AddComponent<PersonState>();
        // The kit tracks hit points itself, so this callback carries the death over into the
        // game's own state. It holds a Ref instead of a raw pointer, so a death reported after the
        // PersonState is gone does nothing.
        rig.damage->onDeath.push_back([ref = k9::Ref<PersonState>(state)] {
            if (PersonState* s = ref.get()) s->dead = true;
        });
        script->enemies.emplace_back(rig.root);
    }
}

BotPlan ArmedMen::Bot() const { return {.winTargets = {kTagFlesh}, .armedMenShoot = true}; }

// ---- two robbers among civilians -------------------------------------------

void ArmedPair::OnCharacterShot(const CharacterShot& shot) const {
    if (shot.tag != kTagInnocent) return;
    Log::Info("Innocent Gone...");
    Kill(shot.struck);
    Finish(shot.struck);
    RequestFailure();
}

// Runs on every hit on an armed man, not just on a kill, so most calls end at the first check. The
// killing hit must already have marked the man dead for the win to be seen here.
void ArmedPair::OnFleshHit() const {
    if (!AllDown()) return;
    for (GameObject* civilian : GameObject::FindGameObjectsWithTag(kTagInnocent)) SetAnimBool(civilian, "cheer", true);
    RequestSuccess();
}

// A spot is the distance along the street, then the offset across it. The second round moves the
// robbers from 22 and 27 to 24 and 30, raises their hit points from 100 to 140, and adds two
// civilians at 19 and 16, short of both robbers.
void ArmedPair::Build(const Stage& stage) const {
    const bool hard = secondRound();
    const std::vector<Spot> spots =
        hard ? std::vector<Spot>{{24, -4}, {30, 2.5f}} : std::vector<Spot>{{22, -3}, {27, 3}};
    BuildMen(stage, "Robbers", "Robber", spots, hard ? 140.0f : 100.0f, 11u, 7u);
    if (hard)
        Crowd(stage.root, stage.site, "Civilian", kTagInnocent, Look::Civilian,
              {{12, 4}, {19, -1.2f}, {20, kPavement}, {26, -kPavement}, {33, -1}, {16, -kPavement}});
    else
        Crowd(stage.root, stage.site, "Civilian", kTagInnocent, Look::Civilian,
              {{12, 4}, {20, kPavement}, {26, -kPavement}, {33, -1}});
}

BotPlan ArmedPair::Bot() const {
    BotPlan plan = ArmedMen::Bot();
    plan.carelessTargets = {kTagInnocent};
    return plan;
}

// ---- a gang of three behind crates -----------------------------------------

void Gang::OnFleshHit() const {
    if (AllDown()) RequestSuccess();
}

void Gang::Build(const Stage& stage) const {
    // Three men both rounds, as the win counts; the second round makes them harder to bring down.
    BuildMen(stage, "Gang", "Gangster", {{20, -4}, {26, 3}, {32, -1}}, secondRound() ? 130.0f : 100.0f, 23u, 5u);
    // Cover on both sides of the street for the officer.
    levels::Crate(stage.root, "Crate 1", stage.site.At(10, -3.5f), {1.4f, 1.1f, 1.4f});
    levels::Crate(stage.root, "Crate 2", stage.site.At(13, 3), {2.2f, 1.2f, 1.2f});
    // This crate stands among the gang, past the first man at 20 and short of the second at 26.
    levels::Crate(stage.root, "Crate 3", stage.site.At(23, 0.5f), {1.2f, 1.0f, 1.2f});
}

}  // namespace game::missions
