#include "game/combat/shot_rules.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "game/combat/character_steps.h"
#include "game/combat/drug_dealers.h"
#include "game/combat/level1.h"
#include "game/combat/level3.h"
#include "game/combat/level4.h"
#include "game/combat/mission_names.h"
#include "game/combat/person_state.h"
#include "game/level/general.h"
#include "game/level/ui_script.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/player_health.h"
#include "kits/fps/screen_fade.h"
#include "kits/fps/weapon_manager.h"
#include "kits/spline/spline_follower.h"

namespace game {

using k9::GameObject;
using k9::Log;
using k9::kits::HitResult;

namespace {

constexpr float kFadeHold = 1.0f;

// One shot kills: the pose falls, the body stops taking hits, the state says so.
void Kill(GameObject* g, bool boxBody = false) {
    SetAnimBool(g, "die", true);
    k9::Collider* body = boxBody ? static_cast<k9::Collider*>(g->GetComponent<k9::BoxCollider>())
                                 : static_cast<k9::Collider*>(g->GetComponent<k9::CapsuleCollider>());
    if (body) body->SetEnabled(false);
    if (auto* state = g->GetComponent<PersonState>()) state->dead = true;
}

// The death effect and the death sound.
void Finish(GameObject* g) {
    ActivateChild(g, 0);
    if (auto* sound = g->GetComponent<k9::AudioSource>()) sound->SetEnabled(true);
}

void HaltShooter(GameObject* shooter) {
    if (auto* path = FollowerOf(shooter)) {
        path->Pause(0);
        path->SetEnabled(false);
    }
}

void StopPath(GameObject* g) {
    if (auto* path = FollowerOf(g)) path->Stop();
}

bool EnemiesDead(int count) {
    Level3* l3 = Level3::instance.get();
    if (!l3 || int(l3->enemies.size()) < count) return false;
    for (int i = 0; i < count; ++i)
        if (!IsDead(l3->enemies[size_t(i)].get())) return false;
    return true;
}

void FleshRule(GameObject* part, int level) {
    auto* location = part->GetComponent<k9::kits::LocationDamage>();
    k9::kits::CharacterDamage* character = location ? location->Character() : nullptr;
    if (character && character->hitPoints <= 0) {
        GameObject* body = character->gameObject();
        if (auto* state = body->GetComponent<PersonState>()) state->dead = true;
        if (auto* sound = body->GetComponent<k9::AudioSource>()) sound->Play();
    }
    if (level == 2 || level == 10) {
        if (EnemiesDead(2)) {
            for (GameObject* civilian : GameObject::FindGameObjectsWithTag(kTagInnocent)) SetAnimBool(civilian, "cheer", true);
            RequestSuccess();
        }
    } else if (level == 6 || level == 14) {
        if (EnemiesDead(3)) RequestSuccess();
    }
}

void ResetKills() { DrugDealers::killed = 0; }

void CharacterRule(k9::kits::Weapon& weapon, GameObject* g, const std::string& tag, int level) {
    switch (level) {
        case 0:
        case 8:
            if (tag == kTagKidnapper) {
                Log::Info("Kidnapper Gone...");
                Kill(g);
                if (Level1* l1 = Level1::instance.get()) HaltShooter(l1->shooter.get());
                Finish(g);
                RequestSuccess();
            }
            return;
        case 1:
        case 9:
            if (tag == kTagKidnapper) {
                Log::Info("Kidnapper Gone...");
                Kill(g);
                Finish(g);
                GameObject* hostage = GameObject::FindWithTag(kTagInnocent);
                if (!hostage || IsDead(hostage)) return;
                SetAnimBool(hostage, "run", true);
                if (auto* path = FollowerOf(hostage)) path->SetEnabled(true);
                RequestSuccess();
            } else if (tag == kTagInnocent) {
                Log::Info("Innocent Gone...");
                Kill(g);
                Finish(g);
                weapon.InvokeFn([] { ShotRules::WorkingOfPolice(); }, ShotRules::kPoliceReactionDelay);
            } else if (tag == kTagPolice) {
                Log::Info("Police Gone...");
                Kill(g);
                Finish(g);
                RequestFailure(FailReason::ShotPolice);
            }
            return;
        case 2:
        case 10:
            if (tag == kTagInnocent) {
                Log::Info("Innocent Gone...");
                Kill(g);
                Finish(g);
                RequestFailure(FailReason::ShotInnocent);
            }
            return;
        case 3:
        case 11:
            if (tag == kTagKidnapper) {
                Log::Info("Kidnapper Gone...");
                Kill(g);
                if (Level4* l4 = Level4::instance.get()) HaltShooter(l4->shooter.get());
                Finish(g);
                RequestSuccess();
            }
            return;
        case 4:
        case 12:
            if (tag == kTagBomber) {
                Log::Info("Bomber Gone...");
                Kill(g);
                StopPath(g);
                Finish(g);
                RequestSuccess();
            }
            return;
        case 5:
        case 13:
            if (tag == kTagInnocent) {
                Log::Info("Innocent Gone...");
                Kill(g);
                Finish(g);
                StopPath(g);
                RequestFailure(FailReason::ShotInnocent);
                ResetKills();
            } else if (tag == kTagWrongGuy) {
                Log::Info("Innocent Gone...");
                Kill(g);
                Finish(g);
                RequestFailure(FailReason::ShotInnocent);
                ResetKills();
            } else if (tag == kTagKidnapper) {
                ++DrugDealers::killed;
                Log::Info("Shooter Gone...");
                Kill(g);
                StopPath(g);
                Finish(g);
                if (DrugDealers::killed >= 2) {
                    RequestSuccess();
                    ResetKills();
                }
            }
            return;
        case 7:
            if (tag == kTagWolves) {
                ++DrugDealers::killed;
                Log::Info("Wolf Gone...");
                Kill(g, true);
                Finish(g);
                if (DrugDealers::killed >= 3) {
                    RequestSuccess();
                    ResetKills();
                }
            } else if (tag == kTagInnocent) {
                Log::Info("Innocent Gone...");
                Kill(g);
                Finish(g);
                RequestFailure(FailReason::ShotInnocent);
                ResetKills();
            }
            return;
        default:
            return;  // level 6 and the levels past 13 have no character rule
    }
}

}  // namespace

void ShotRules::Awake() {
    GameObject* player = nullptr;
    if (UIScript* ui = UIScript::instance.get()) player = ui->stickman.get();
    if (!weapons && player) weapons = player->GetComponent<k9::kits::WeaponManager>();
    if (!fade && player)
        if (auto* health = player->GetComponent<k9::kits::PlayerHealth>()) fade = health->fade;

    if (auto* w = weapons.get()) w->SetHitHook(&ShotRules::HitObject);
    if (auto* f = fade.get()) {
        f->holdAfter = kFadeHold;
        f->onFadeComplete = [] { ShotRules::PlayerDied(); };
    }
}

HitResult ShotRules::HitObject(k9::kits::Weapon& weapon, const k9::RaycastHit& hit, const k9::Vec3&) {
    GameObject* struck = hit.gameObject ? hit.gameObject : (hit.collider ? hit.collider->gameObject() : nullptr);
    if (!struck) return HitResult::Continue;
    const int level = General::CurrentLevel;
    if (struck->tag == kTagFlesh) {
        FleshRule(struck, level);
        return HitResult::Continue;
    }
    if (!IsCharacterTag(struck->tag)) return HitResult::Continue;
    CharacterRule(weapon, struck, struck->tag, level);
    return HitResult::Handled;
}

void ShotRules::WorkingOfPolice() {
    GameObject* kidnapper = GameObject::FindWithTag(kTagKidnapper);
    if (!kidnapper || IsDead(kidnapper)) return;
    SetAnimBool(kidnapper, "die", true);
    if (auto* sound = kidnapper->GetComponent<k9::AudioSource>()) sound->SetEnabled(true);
    if (auto* body = kidnapper->GetComponent<k9::CapsuleCollider>()) body->SetEnabled(false);
    if (auto* state = kidnapper->GetComponent<PersonState>()) state->dead = true;
    ActivateChild(kidnapper, 0);

    const int level = General::CurrentLevel;
    const char* root = level == 9 ? "Level (10)" : level == 1 ? "Level (2)" : nullptr;
    if (root)
        if (GameObject* levelRoot = GameObject::Find(root))
            if (auto* gunfire = levelRoot->GetComponent<k9::AudioSource>()) gunfire->Play();
    RequestFailure(FailReason::ShotHostage);
}

void ShotRules::PlayerDied() {
    Log::Info("Player died here...");
    RequestFailure(FailReason::OfficerKilled);
}

}  // namespace game
