/*
 * Halts a vehicle, the parent of this component's object, while something that counts is in the
 * volume, and drives it on afterwards. Both callbacks filter through Counts, record the outcome in
 * isTriggeredEnter and call Drive, which switches the parent's spline follower and wheel tweens
 * together. For a vehicle intruder, ResumeFunction is also scheduled as a timed way out of the
 * halt.
 */
#include "game/world/traffic_trigger.h"

#include <string_view>

#include "engine/physics/collider.h"
#include "game/sound/sound_board.h"
#include "kits/spline/spline_follower.h"
#include "kits/tween/rotation_tween.h"

namespace game::world {

namespace {
// Compared with the exact name of the collider's own object, so renaming one of those objects
// stops it from halting traffic. "collider_01" is the bike's box.
constexpr std::string_view kStoppers[] = {"collider_01", "FPS Player", "DalmatianLP", "DobermannLP",
                                          "GermanShepherdLP"};
}  // namespace

bool TrafficTrigger::IsVehicle(const k9::GameObject& who) { return who.tag == kTrafficTag || who.tag == kBusTag; }

bool TrafficTrigger::Counts(const k9::GameObject& who) {
    for (std::string_view name : kStoppers)
        if (who.name == name) return true;
    return IsVehicle(who);
}

void TrafficTrigger::OnTriggerEnter(k9::Collider* other) {
    k9::GameObject* who = other ? other->gameObject() : nullptr;
    if (!who || !Counts(*who)) return;
    isTriggeredEnter = true;
    Drive(false);
    // Someone in the road: the driver sounds the horn, once in a while.
    if (!IsVehicle(*who) && (nextHorn_ < 0 || k9::Time::time >= nextHorn_))
        if (k9::GameObject* vehicle = gameObject()->parent()) {
            sound::PlayAt(vehicle->tag == kBusTyresTag ? sound::Sfx::BusHorn : sound::Sfx::CarHorn,
                          vehicle->transform.position());
            // The initial -1 lets the first horn sound at once; after one at 10 s, the next waits
            // until 14 s.
            nextHorn_ = k9::Time::time + kHornInterval;
        }
    // The player and the dogs get out of the way; another vehicle may be waiting for us in turn.
    if (IsVehicle(*who)) Invoke(&TrafficTrigger::ResumeFunction, kVehicleResumeDelay);
}

void TrafficTrigger::OnTriggerExit(k9::Collider* other) {
    k9::GameObject* who = other ? other->gameObject() : nullptr;
    if (!who || !Counts(*who)) return;
    isTriggeredEnter = false;
    Drive(true);
}

void TrafficTrigger::ResumeFunction() {
    // If the other vehicle has left by now, OnTriggerExit has already restarted this one.
    if (!isTriggeredEnter) return;
    Drive(true);
}

void TrafficTrigger::Drive(bool on) {
    k9::GameObject* vehicle = gameObject()->parent();
    if (!vehicle) return;
    if (auto* follower = vehicle->GetComponent<k9::kits::SplineFollower>()) {
        if (on) {
            follower->Resume();
            follower->SetEnabled(true);
        } else {
            follower->Pause(0);
            follower->SetEnabled(false);
        }
    }
    // The bus root carries "bustyres"; "bus" is its body's tag, so it can't be tested here.
    const int wheels = vehicle->tag == kBusTyresTag ? 6 : 4;
    for (int i = 0; i < wheels && i < vehicle->childCount(); ++i)
        if (auto* spin = vehicle->GetChild(i)->GetComponent<k9::kits::RotationTween>()) spin->SetEnabled(on);
}

}  // namespace game::world
