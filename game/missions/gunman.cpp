/*
 * Plays out a street shooting when the bike arrives: the gunman shoots a shopkeeper, pauses, then
 * flees along a path. Level4 on the arrival trigger drives these steps and holds the gunman for
 * the shot rule, which is the one the fleeing kidnapper also uses. Reaching the end of the path
 * only leaves him idle and fails nothing.
 */
#include "game/missions/gunman.h"

#include "engine/audio/audio_source.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "kits/spline/spline_follower.h"

namespace game {

void Level4::Start() { instance = this; }

// The shopkeeper's death is staged by animation and does not go through the shot rules, so it
// costs the player nothing. The run is delayed so that the shooting is seen before he turns to
// flee.
void Level4::OnTriggerEnter(k9::Collider* other) {
    if (!IsBikeCollider(other)) return;
    SetAnimBool(shooter.get(), "shoot", true);
    SetAnimBool(civilian.get(), "die", true);
    ActivateChild(civilian.get(), 0);
    if (auto* shot = GetComponent<k9::AudioSource>()) shot->Play();
    Invoke(&Level4::ShooterRun, kRunDelay);
}

// The trigger is switched off here and not in OnTriggerEnter, because the gunshot plays from this
// same object and would be cut short.
void Level4::ShooterRun() {
    if (auto* path = FollowerOf(shooter.get())) path->SetEnabled(true);
    gameObject()->SetActive(false);
}

// "shoot" is the flag raised on arrival, so it is the one to clear; this script never sets a
// separate running flag.
void Level4::MakeShooterIdle() {
    SetAnimBool(shooter.get(), "idle", true);
    SetAnimBool(shooter.get(), "shoot", false);
}

}  // namespace game

namespace game::missions {

using k9::GameObject;
using levels::Look;
using levels::Target;

void Gunman::OnCharacterShot(const CharacterShot& shot) const {
    Level4* script = Level4::instance.get();
    RunningKidnapperShot(shot, script ? script->shooter.get() : nullptr);
}

const char* Gunman::HuntedTag() const { return kTagKidnapper; }

void Gunman::Build(const Stage& stage) const {
    const bool hard = secondRound();
    const Site& site = stage.site;
    GameObject* root = stage.root;
    const k9::Vec3 victimPos = site.At(15, -5.5f);
    const k9::Vec3 gunmanPos = site.At(17.5f, -3.2f);
    GameObject* victim = Target(root, {.name = "Shopkeeper",
                                       .tag = kTagInnocent,
                                       .position = victimPos,
                                       .facing = gunmanPos - victimPos,
                                       .look = Look::Civilian,
                                       .variant = 3});
    GameObject* gunman = Target(root, {.name = "Gunman",
                                       .tag = kTagKidnapper,
                                       .position = gunmanPos,
                                       .facing = victimPos - gunmanPos,
                                       .look = Look::Criminal});
    auto* path = levels::Path(root, "Gunman path", StreetRoute(gunmanPos, site.along, hard ? 65.0f : 40.0f));
    // He runs for about 13.3 s in the first round (40 / 3.0) and 16.7 s in the second (65 / 3.9).
    // The follower stays off until ShooterRun enables it.
    auto* flee = levels::Walk(gunman, path, hard ? 3.9f : 3.0f, false);

    GameObject* trigger = ArrivalTrigger(root, site, "GunmanTrigger");
    Sound(trigger, sound::Sfx::ShotEnemy)->maxDistance = 120;
    auto* script = trigger->AddComponent<Level4>();
    script->civilian = victim;
    script->shooter = gunman;
    // The callback is bound to the script on the trigger, so that object must outlive the run even
    // though it is inactive by then.
    flee->OnPathEnd(Bind(script, &Level4::MakeShooterIdle));

    Crowd(root, site, "Passer-by", kTagInnocent, Look::Civilian, {{9, kPavement}, {22, kPavement}, {27, -kPavement}});
}

BotPlan Gunman::Bot() const { return {.winTargets = {kTagKidnapper}}; }

}  // namespace game::missions
