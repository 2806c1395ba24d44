#include "game/missions/hostage.h"

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/material.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/combat/person_state.h"
#include "game/combat/shot_rules.h"
#include "game/scenes/prefabs.h"
#include "kits/fps/weapon.h"
#include "kits/spline/spline_follower.h"

namespace game::missions {

using k9::GameObject;
using k9::Log;
using levels::Look;
using levels::Target;

void Hostage::OnCharacterShot(const CharacterShot& shot) const {
    GameObject* g = shot.struck;
    if (shot.tag == kTagKidnapper) {
        Log::Info("Kidnapper Gone...");
        Kill(g);
        Finish(g);
        GameObject* hostage = GameObject::FindWithTag(kTagInnocent);
        if (!hostage || IsDead(hostage)) return;
        SetAnimBool(hostage, "run", true);
        if (auto* path = FollowerOf(hostage)) path->SetEnabled(true);
        RequestSuccess();
    } else if (shot.tag == kTagInnocent) {
        Log::Info("Innocent Gone...");
        Kill(g);
        Finish(g);
        shot.weapon.InvokeFn([] { ShotRules::WorkingOfPolice(); }, kPoliceReactionDelay);
    } else if (shot.tag == kTagPolice) {
        Log::Info("Police Gone...");
        Kill(g);
        Finish(g);
        RequestFailure(FailReason::ShotPolice);
    }
}

void Hostage::OfficersAct() const {
    GameObject* kidnapper = GameObject::FindWithTag(kTagKidnapper);
    if (!kidnapper || IsDead(kidnapper)) return;
    SetAnimBool(kidnapper, "die", true);
    if (auto* sound = kidnapper->GetComponent<k9::AudioSource>()) sound->SetEnabled(true);
    if (auto* body = kidnapper->GetComponent<k9::CapsuleCollider>()) body->SetEnabled(false);
    if (auto* state = kidnapper->GetComponent<PersonState>()) state->dead = true;
    ActivateChild(kidnapper, 0);

    // The level roots are numbered from 1; the officers' gunfire sits on this level's.
    if (GameObject* levelRoot = GameObject::Find(fmt::format("Level ({})", level() + 1)))
        if (auto* gunfire = levelRoot->GetComponent<k9::AudioSource>()) gunfire->Play();
    RequestFailure(FailReason::ShotHostage);
}

const char* Hostage::HuntedTag() const { return kTagKidnapper; }

void Hostage::Build(const Stage& stage) const {
    const bool hard = secondRound();
    const Site& site = stage.site;
    GameObject* root = stage.root;
    const float a = hard ? 22.0f : 18.0f;
    // The hostage stands in front of the kidnapper; the second time round less of him shows.
    Target(root, {.name = "Kidnapper",
                  .tag = kTagKidnapper,
                  .position = site.At(a, hard ? 0.42f : 0.6f),
                  .facing = -site.along,
                  .look = Look::Criminal});
    const k9::Vec3 hostagePos = site.At(a - 0.9f, 0);
    GameObject* hostage = Target(
        root,
        {.name = "Hostage", .tag = kTagInnocent, .position = hostagePos, .facing = -site.along, .look = Look::Hostage});
    auto* away = levels::Path(root, "Hostage path",
                              {hostagePos, site.At(a - 6, 5), site.At(4, kPavement), site.At(-10, kPavement)});
    levels::Walk(hostage, away, 2.6f, false);

    if (hard)
        Crowd(root, site, "Officer", kTagPolice, Look::Police, {{9, -3}, {8, 4.5f}, {12, -6.5f}, {15, 2.6f}}, 0,
              site.At(a, 0));
    else Crowd(root, site, "Officer", kTagPolice, Look::Police, {{9, -3}, {8, 4.5f}, {11, -6.5f}}, 0, site.At(a, 0));

    // Pulled up at the kerb beside the officers, clear of the line of fire.
    GameObject* police =
        prefabs::Car(root, "Police car", site.At(6, -5.2f), 0, k9::Material::Flat({0.1f, 0.15f, 0.45f, 1}),
                     k9::Material::Flat({0.2f, 0.26f, 0.32f, 1}), k9::Material::Flat({0.08f, 0.08f, 0.08f, 1}));
    police->transform.SetRotation(k9::LookRotation(site.along));
    // The scene is heard before it is seen: the siren from afar, the radio close by.
    auto* siren = Sound(police->CreateChild("Siren"), sound::Sfx::PoliceSiren, true);
    siren->minDistance = 6;
    siren->maxDistance = 90;
    auto* radio = Sound(police->CreateChild("Radio"), sound::Sfx::PoliceRadio, true);
    radio->minDistance = 2;
    radio->maxDistance = 22;

    // The other officers' gunfire when they have to act.
    Sound(root, sound::Sfx::ShotEnemy)->maxDistance = 120;
}

// A fellow officer fails it at once, where the hostage would fail it only after the officers act.
BotPlan Hostage::Bot() const { return {.winTargets = {kTagKidnapper}, .carelessTargets = {kTagPolice}}; }

}  // namespace game::missions
