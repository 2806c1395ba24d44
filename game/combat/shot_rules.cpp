/*
 * Carries a bullet strike from the kit's weapon hook to the impact sound, the death record and the
 * current mission. Awake finds the weapon manager and the fade and installs the callbacks; from
 * then on HitObject answers the strikes and PlayerDied runs when the fade completes. Neither
 * callback holds a pointer to this component: they reach the mission through missions::Current()
 * and RequestFailure.
 */
#include "game/combat/shot_rules.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/combat/person_state.h"
#include "game/level/ui_script.h"
#include "game/missions/hostage.h"
#include "game/missions/mission.h"
#include "game/sound/sound_board.h"
#include "game/world/traffic_trigger.h"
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
// Seconds between crowd screams while shots are flying.
constexpr double kScreamInterval = 8.0;

// The kit's hit points have taken the shot already: a body part whose character
// has none left records the death and sounds it.
void FleshDeath(GameObject* part) {
    auto* location = part->GetComponent<k9::kits::LocationDamage>();
    k9::kits::CharacterDamage* character = location ? location->Character() : nullptr;
    if (!character || character->hitPoints > 0) return;
    GameObject* body = character->gameObject();
    // The state and the sound sit on the character's own object, not on the body part that was
    // struck, and either may be absent.
    if (auto* state = body->GetComponent<PersonState>()) state->dead = true;
    if (auto* sound = body->GetComponent<k9::AudioSource>()) sound->Play();
}

bool IsVehicle(const GameObject* g) {
    // Climbs from the struck object to the root, because the tag may sit on an ancestor of the
    // part that was hit; a null start falls straight through to false.
    for (; g; g = g->transform.parent() ? g->transform.parent()->gameObject() : nullptr)
        if (g->tag == world::kTrafficTag || g->tag == world::kBusTag || g->tag == world::kBusTyresTag) return true;
    return false;
}

// What the bullet struck, heard where it struck; people nearby scream at gunfire, now and then.
void ImpactSound(const k9::kits::Weapon& weapon, const GameObject& struck, const k9::Vec3& at) {
    const bool flesh = struck.tag == kTagFlesh || IsCharacterTag(struck.tag);
    // This leaves before the scream check too, so the extra pellets start neither sound.
    if (flesh && weapon.fleshStrikesThisShot() > 1) return;  // one flesh sound a shot, however many pellets
    sound::PlayAt(flesh                ? sound::Sfx::ImpactFlesh
                  : IsVehicle(&struck) ? sound::Sfx::ImpactCar
                                       : sound::Sfx::ImpactWall,
                  at);
    static double nextScream = -1;
    // The static timer outlives a level, while the clock may start over. With nextScream at 308
    // and the time back at 5, 5 + 60 < 308 lets the scream play at once instead of keeping the
    // crowd silent for five minutes.
    if (nextScream < 0 || k9::Time::time >= nextScream || k9::Time::time + 60 < nextScream) {
        sound::PlayAt(sound::Sfx::CrowdScream, at, 0.8f);
        nextScream = k9::Time::time + kScreamInterval;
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
    ImpactSound(weapon, *struck, hit.point);
    const missions::Mission& mission = missions::Current();
    if (struck->tag == kTagFlesh) {
        // The death is recorded before the mission hears of the hit, so its rules find the flag
        // already set.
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
    RequestFailure(missions::FailReason::OfficerKilled);
}

}  // namespace game
