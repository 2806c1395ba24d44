/*
 * Stages a kidnapper who stands beside a child until the bike arrives and then flees down the
 * street. The arrival trigger carries Level1, which starts his run and later puts him at rest when
 * the path ends. Shots are passed to a rule shared with the gunman mission, together with the
 * runner that Level1 holds.
 */
#include "game/missions/fleeing_kidnapper.h"

#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "kits/spline/spline_follower.h"

namespace game {

void Level1::Start() { instance = this; }

// Other colliders are ignored, so only the bike can start the chase. The trigger object is
// deactivated so that it fires once, but it is not destroyed: the shot rule still reads `shooter`
// through `instance`, and the path's end still calls MakeShooterIdle.
void Level1::OnTriggerEnter(k9::Collider* other) {
    if (!IsBikeCollider(other)) return;
    SetAnimBool(shooter.get(), "run", true);
    if (auto* path = FollowerOf(shooter.get())) path->SetEnabled(true);
    gameObject()->SetActive(false);
}

void Level1::MakeShooterIdle() {
    SetAnimBool(shooter.get(), "idle", true);
    SetAnimBool(shooter.get(), "run", false);
}

}  // namespace game

namespace game::missions {

using levels::Look;
using levels::Target;

// Before the script has started there is no known runner, and the shared rule receives null in his
// place.
void FleeingKidnapper::OnCharacterShot(const CharacterShot& shot) const {
    Level1* script = Level1::instance.get();
    RunningKidnapperShot(shot, script ? script->shooter.get() : nullptr);
}

const char* FleeingKidnapper::HuntedTag() const { return kTagKidnapper; }

void FleeingKidnapper::Build(const Stage& stage) const {
    const bool hard = secondRound();
    const Site& site = stage.site;
    k9::GameObject* root = stage.root;
    const k9::Vec3 spot = site.At(hard ? 20.0f : 16.0f, 1.5f);
    k9::GameObject* kidnapper = Target(
        root,
        {.name = "Kidnapper", .tag = kTagKidnapper, .position = spot, .facing = -site.along, .look = Look::Criminal});
    Target(root, {.name = "Kidnapped child",
                  .tag = kTagInnocent,
                  .position = spot + site.side * 0.9f,
                  .facing = -site.along,
                  .look = Look::Child,
                  .variant = 1});
    // Length and speed together set how long he runs: 45 / 3.3 is about 13.6 s in the first round,
    // and 75 / 4.3 about 17.4 s in the second. The follower is created switched off and waits for
    // the alarm.
    auto* path = levels::Path(root, "Kidnapper path", StreetRoute(spot, site.along, hard ? 75.0f : 45.0f));
    auto* flee = levels::Walk(kidnapper, path, hard ? 4.3f : 3.3f, false);

    k9::GameObject* alarm = ArrivalTrigger(root, site, "KidnapperAlarm");
    auto* script = alarm->AddComponent<Level1>();
    script->shooter = kidnapper;
    flee->OnPathEnd(Bind(script, &Level1::MakeShooterIdle));

    Crowd(root, site, "Civilian", kTagInnocent, Look::Civilian, {{6, kPavement}, {24, -kPavement}, {30, kPavement}});
    if (hard) Strollers(root, site, "Walker", kTagInnocent, {{36, -4}, {12, 4}}, 1.1f);
}

// Waiting is not marked as a loss, since the end of his path only makes him stand idle.
BotPlan FleeingKidnapper::Bot() const { return {.winTargets = {kTagKidnapper}}; }

}  // namespace game::missions
