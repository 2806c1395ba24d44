#include "game/combat/shot_rules.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/combat/person_state.h"
#include "game/level/ui_script.h"
#include "game/missions/hostage.h"
#include "game/missions/mission.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/player_health.h"
#include "kits/fps/screen_fade.h"
#include "kits/fps/weapon_manager.h"

namespace game {

using k9::GameObject;
using k9::Log;
using k9::kits::HitResult;

namespace {

constexpr float kFadeHold = 1.0f;

// The kit's hit points have taken the shot already: a body part whose character
// has none left records the death and sounds it.
void FleshDeath(GameObject* part) {
    auto* location = part->GetComponent<k9::kits::LocationDamage>();
    k9::kits::CharacterDamage* character = location ? location->Character() : nullptr;
    if (!character || character->hitPoints > 0) return;
    GameObject* body = character->gameObject();
    if (auto* state = body->GetComponent<PersonState>()) state->dead = true;
    if (auto* sound = body->GetComponent<k9::AudioSource>()) sound->Play();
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
    const missions::Mission& mission = missions::Current();
    if (struck->tag == kTagFlesh) {
        FleshDeath(struck);
        mission.OnFleshHit();
        return HitResult::Continue;
    }
    if (!IsCharacterTag(struck->tag)) return HitResult::Continue;
    mission.OnCharacterShot({weapon, struck, struck->tag});
    return HitResult::Handled;
}

void ShotRules::WorkingOfPolice() {
    // Only the hostage levels call the officers in.
    if (auto* hostage = dynamic_cast<const missions::Hostage*>(&missions::Current())) hostage->OfficersAct();
}

void ShotRules::PlayerDied() {
    Log::Info("Player died here...");
    RequestFailure();
}

}  // namespace game
