/*
 * Sends two gunmen toward three children and decides between stopping both and letting one
 * through. Confirming the objective enables MassShooting, whose Start begins the countdown to
 * their departure. Their paths then call back into it, first to open fire and at the end to kill
 * the children and fail the level. Shots go through Dealers, which counts dead gunmen in a static
 * shared with other missions, so it is set back to zero at each start and outcome.
 */
#include "game/missions/drug_dealers.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/level/ui_script.h"
#include "kits/spline/spline_follower.h"

namespace game {

// `reached` is static and outlives the scene, so it is cleared here for a replayed level. The
// delay counts from the moment this component is enabled, not from the level's load.
void MassShooting::Start() {
    reached = 0;
    Invoke(&MassShooting::EnableSpline, kSetOffDelay);
}

void MassShooting::EnableSpline() {
    for (auto* gunman : {mafia.get(), kidnapper.get()})
        if (auto* path = FollowerOf(gunman)) path->SetEnabled(true);
}

// The two men share one gunfire source, which the second man starts. The first only changes his
// animation.
void MassShooting::TriggerShooting(int n) {
    if (n == 2) {
        SetAnimBool(kidnapper.get(), "shooting", true);
        if (auto* gunfire = GetComponent<k9::AudioSource>()) gunfire->Play();
    } else if (n == 1) {
        SetAnimBool(mafia.get(), "shooting", true);
    }
}

// A single arrival already loses the level, because ChildrenKilling asks for the failure as well.
// The gunfire is switched off for both men at once. The second man trails by 4 units and opens
// fire 12 before his end, so his shots have been sounding for 8 units of walking when the first
// arrives.
void MassShooting::Trigger(int n) {
    if (++reached >= 2) {
        RequestFailure();
        reached = 0;
    }
    if (n != 1 && n != 2) return;
    k9::GameObject* gunman = n == 2 ? kidnapper.get() : mafia.get();
    if (auto* gunfire = GetComponent<k9::AudioSource>()) gunfire->SetEnabled(false);
    SetAnimBool(gunman, "still", true);
    ChildrenKilling();
}

void MassShooting::ChildrenKilling() {
    for (auto* child : {c1.get(), c2.get(), c3.get()}) SetAnimBool(child, "die", true);
    // Only these two children walk; the first stands still and has no path to pause.
    PausePath(c2.get());
    PausePath(c3.get());
    for (auto* child : {c1.get(), c2.get(), c3.get()}) ActivateChild(child, 0);
    if (k9::GameObject* first = c1.get()) {
        if (auto* fall = first->GetComponent<k9::AudioSource>()) fall->Play();
        sound::PlayAt(sound::Sfx::CrowdScream, first->transform.position());
    }
    RequestFailure();
}

void DrugDealers::Start() { killed = 0; }

}  // namespace game

namespace game::missions {

using k9::GameObject;
using k9::Log;
using levels::Look;
using levels::Target;

// Every branch that settles the level also clears the count. The first gunman shot brings it to 1
// and nothing more happens; the second brings it to 2, which meets kGunmen and wins.
void Dealers::OnCharacterShot(const CharacterShot& shot) const {
    GameObject* g = shot.struck;
    if (shot.tag == kTagInnocent) {
        Log::Info("Innocent Gone...");
        Kill(g);
        Finish(g);
        StopPath(g);
        RequestFailure();
        DrugDealers::killed = 0;
    } else if (shot.tag == kTagWrongGuy) {
        Log::Info("Innocent Gone...");
        Kill(g);
        Finish(g);
        RequestFailure();
        DrugDealers::killed = 0;
    } else if (shot.tag == kTagKidnapper) {
        ++DrugDealers::killed;
        Log::Info("Shooter Gone...");
        Kill(g);
        // Stopping the path also keeps a dead gunman from reaching the waypoint and the end that
        // would open fire or kill the children.
        StopPath(g);
        Finish(g);
        if (DrugDealers::killed >= kGunmen) {
            RequestSuccess();
            DrugDealers::killed = 0;
        }
    }
}

const char* Dealers::HuntedTag() const { return kTagKidnapper; }

void Dealers::OnObjectiveConfirmed() const {
    // The gunmen's script on the trigger is held off until the player is ready.
    GameObject* trigger = GameObject::Find(UIScript::kShootingTriggerName);
    if (!trigger) {
        Log::Error("Level {}: the gunmen's trigger is missing, so they never set off", level());
        return;
    }
    // The audio source is passed over because the gunfire belongs to TriggerShooting, not to the
    // moment the objective is confirmed. The rest, MassShooting among them, is switched on.
    for (auto& comp : trigger->components())
        if (!dynamic_cast<k9::AudioSource*>(comp.get())) comp->SetEnabled(true);
}

void Dealers::Build(const Stage& stage) const {
    const bool hard = secondRound();
    const Site& site = stage.site;
    GameObject* root = stage.root;
    root->CreateChild("DrugDealers")->AddComponent<DrugDealers>();

    const k9::Vec3 children = site.At(24, 0);
    GameObject* c1 = Target(root, {.name = "Child 1",
                                   .tag = kTagInnocent,
                                   .position = children,
                                   .facing = -site.along,
                                   .look = Look::Child,
                                   .variant = 1});
    // The children's scream; the rules' death sound is this one.
    c1->GetComponent<k9::AudioSource>()->playOnAwake = false;
    // playOnAwake is cleared before the source is enabled, so that enabling it does not start the
    // scream while the level is being built. Neither line checks for null, so Target must have
    // given the child an audio source.
    c1->GetComponent<k9::AudioSource>()->SetEnabled(true);
    GameObject* kids[2];
    for (int i = 0; i < 2; ++i) {
        // The two loops are centred 1.5 to either side of the standing child: Child 2 on the
        // negative side, Child 3 on the positive.
        auto* loop = levels::Path(root, fmt::format("Child {} path", i + 2),
                                  Loop(children + site.side * (i ? 1.5f : -1.5f), 1.2f, 1.6f), true);
        kids[i] = Target(root, {.name = fmt::format("Child {}", i + 2),
                                .tag = kTagInnocent,
                                .position = children,
                                .look = Look::Child,
                                .variant = 2 + i});
        levels::Walk(kids[i], loop, 0.8f, true, k9::kits::PathLoop::Loop);
    }

    const float speed = hard ? 1.5f : 1.2f;
    const float spare = hard ? 30.0f : 45.0f;
    // The set-off delay is taken out because the gunmen stand still for that long first. An
    // arrival of 30 s in the second round gives 30 + 30 - 25 = 35 s of walking, or 52.5 units at
    // speed 1.5. An arrival of 10 s would give 15, which is raised to the floor of 20.
    const float walkTime = std::max(20.0f, stage.arrival + spare - MassShooting::kSetOffDelay);

    GameObject* trigger = root->CreateChild(UIScript::kShootingTriggerName);
    trigger->transform.SetPosition(children);
    Sound(trigger, sound::Sfx::ShotEnemy, true)->maxDistance = 120;
    auto* script = trigger->AddComponent<MassShooting>();
    // Disabled straight after it is added, before Start can run; otherwise the 25 s would pass
    // while the player is still reading the objective.
    script->SetEnabled(false);
    script->c1 = c1;
    script->c2 = kids[0];
    script->c3 = kids[1];

    const char* names[2] = {"Mafia", "Dealer"};
    // `n` counts from 1 because the same number is bound into the path callbacks, where 1 means
    // `mafia` and 2 means `kidnapper`.
    for (int n = 1; n <= 2; ++n) {
        // Side by side, the second a few steps behind.
        const float across = n == 1 ? -1.8f : 1.8f;
        std::vector<k9::Vec3> route = RouteTo(site.At(30, across), site.along, speed * walkTime + float(n - 1) * 4);
        // The extra waypoint has to go in before the path is built from the route, so that the
        // returned index matches the follower's waypoints. At speed 1.5, 12 units leave 8 s
        // between opening fire and reaching the children; at 1.2 they leave 10 s.
        const int openFire = InsertBeforeEnd(route, 12);
        GameObject* gunman = Target(root, {.name = names[n - 1],
                                           .tag = kTagKidnapper,
                                           .position = route.front(),
                                           .facing = route[1] - route[0],
                                           .look = Look::Criminal,
                                           .variant = n});
        auto* walk =
            levels::Walk(gunman, levels::Path(root, fmt::format("{} path", names[n - 1]), route), speed, false);
        walk->OnWaypoint(openFire, Bind(script, &MassShooting::TriggerShooting, n));
        walk->OnPathEnd(Bind(script, &MassShooting::Trigger, n));
        (n == 1 ? script->mafia : script->kidnapper) = gunman;
    }

    // Bystanders on the pavements where the dealers pass, and by the children.
    if (hard)
        Crowd(root, site, "Bystander", kTagWrongGuy, Look::Bystander,
              {{20, kPavement}, {28, -kPavement}, {36, kPavement}, {44, -kPavement}, {31, 4.5f}});
    else
        Crowd(root, site, "Bystander", kTagWrongGuy, Look::Bystander,
              {{20, kPavement}, {33, -kPavement}, {42, kPavement}});
}

// Waiting loses because the gunmen reach the children by themselves, and both kinds of bystander
// are careless targets because hitting either fails the level.
BotPlan Dealers::Bot() const {
    return {.winTargets = {kTagKidnapper}, .carelessTargets = {kTagWrongGuy, kTagInnocent}, .lostByWaiting = true};
}

}  // namespace game::missions
