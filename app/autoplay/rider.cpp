#include "app/autoplay/rider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "kits/bmx/bike.h"
#include "kits/touch/control_layouts.h"

namespace app::autoplay {

namespace {

constexpr float kCrumbSpacing = 1.5f;  // metres between trail points
constexpr float kCrumbReached = 3.0f;
constexpr float kLookAhead = 45.0f;      // farthest trail point worth a sight check
constexpr float kSightHalfWidth = 1.0f;  // the lane the bike needs, each side of its centre
constexpr float kSightBehind = 1.2f;     // sight rays start this far behind the bike's middle
constexpr float kWallClearance = 2.5f;   // the dog hugs corners; the bike keeps off them
constexpr float kCheckpointNearDog = 8.0f;
constexpr float kStuckAfter = 1.2f;  // seconds pedalling without moving
constexpr float kReverseFor = 1.4f;
constexpr float kStuckSamePlace = 4.0f;  // metres: a stop this close to the last is the same obstacle
constexpr int kMaxBackOffs = 3;
constexpr float kPushedSpeed = 2.0f;  // m/s backwards: faster than the bike rolls back by itself
constexpr float kPushedFor = 0.3f;

k9::Vec3 Flat(k9::Vec3 v) { return {v.x, 0, v.z}; }

// Whether the bike could roll straight to `to` without meeting a solid collider: the
// middle and both edges of its lane are clear. (Rays, not a swept ball: a ball
// touching a wall at the start would not see it.)
bool ClearRun(const k9::Vec3& from, const k9::Vec3& to, const k9::GameObject* bike) {
    k9::Vec3 d = Flat(to - from);
    float len = glm::length(d);
    if (len < 0.5f) return true;
    d /= len;
    // The rays start behind the bike: a ray starting inside a car that the front
    // wheel already touches would not see that car.
    const k9::Vec3 a = Flat(from) + k9::Vec3(0, 0.7f, 0) - d * kSightBehind;
    const k9::Vec3 side(d.z, 0, -d.x);
    for (float offset : {0.0f, -kSightHalfWidth, kSightHalfWidth}) {
        for (const k9::RaycastHit& h : k9::Physics::RaycastAll(a + side * offset, d, len + kSightBehind, k9::kAllLayers,
                                                               k9::QueryTriggers::Ignore)) {
            const k9::GameObject* g = h.gameObject;
            if (g && bike && (g == bike || g->IsChildOf(bike))) continue;
            if (h.distance < kSightBehind * 0.8f) continue;  // behind the bike's middle
            return false;
        }
    }
    return true;
}

// A trail point moved away from the solid things beside it, so the bike's line keeps clear of corners.
k9::Vec3 OffTheWalls(k9::Vec3 p) {
    const k9::Vec3 probe = Flat(p) + k9::Vec3(0, 0.7f, 0);
    for (k9::Collider* c :
         k9::Physics::OverlapSphere(probe, kWallClearance, k9::kAllLayers, k9::QueryTriggers::Ignore)) {
        if (c->attachedRigidbody()) continue;  // people and cars move on
        const k9::Bounds b = c->bounds();
        const k9::Vec3 nearest = glm::clamp(probe, b.min, b.max);
        k9::Vec3 away = Flat(probe - nearest);
        const float d = glm::length(away);
        if (d < 1e-3f || d >= kWallClearance) continue;
        p += away / d * (kWallClearance - d);
    }
    return p;
}

}  // namespace

float SteerToward(const k9::Vec3& position, const k9::Vec3& forward, const k9::Vec3& target) {
    k9::Vec3 to = Flat(target - position);
    k9::Vec3 f = Flat(forward);
    if (glm::length(to) < 1e-3f || glm::length(f) < 1e-3f) return 0;
    to = glm::normalize(to);
    f = glm::normalize(f);
    const k9::Vec3 right(f.z, 0, -f.x);
    const float angle = std::atan2(glm::dot(to, right), glm::dot(to, f)) * 57.29578f;
    if (std::abs(angle) < 1.5f) return 0;
    // Past the stick's dead zone at once, full lock from 25 degrees.
    const float mag = std::clamp(std::abs(angle) / 25.0f, k9::Input::kStickDeadZone + 0.05f, 1.0f);
    return angle > 0 ? mag : -mag;
}

void Rider::Reset() {
    trail_.clear();
    dogReachedCheckpoint_ = false;
    stuckTime_ = 0;
    reverseLeft_ = 0;
    backOffs_ = 0;
    lastStuckAt_ = k9::Vec3(1e6f);
    hasLastAt_ = false;
    pushedFor_ = 0;
    commands_.Clear();
    dogEverSeen_ = false;
    checkpointSeen_ = false;
}

void Rider::Release() {
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftX, 0);
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::RightTrigger, 0);
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftTrigger, 0);
    keys_.Release();
}

k9::Vec3 Rider::PerceivedDog(const k9::Vec3& at, const k9::GameObject* dog, bool* seen) {
    *seen = false;
    if (!dog) return at;
    const k9::Vec3 dogAt = dog->transform.position();
    const k9::Camera* cam = k9::Camera::main();
    const k9::Vec3 eye = cam ? cam->transform().position() : at + k9::Vec3(0, 1.6f, 0);
    const k9::Vec3 look = cam ? cam->transform().forward() : k9::Vec3(0, 0, 1);
    if (InSight(eye, look, dogAt + k9::Vec3(0, 0.4f, 0), 55.0f, bikeObject_)) {
        *seen = true;
        dogEverSeen_ = true;
        lastSeenDog_ = dogAt;
        return dogAt;
    }
    // Out of sight: ride to where it was last seen, then the way the arrow over the bike points.
    if (dogEverSeen_ && glm::length(Flat(lastSeenDog_ - at)) > 6.0f) return lastSeenDog_;
    k9::Vec3 arrow = Flat(dogAt - at);
    if (glm::length(arrow) < 1e-3f) return at;
    return at + glm::normalize(arrow) * 12.0f;
}

k9::Vec3 Rider::PickTarget(const k9::Vec3& at, const k9::Vec3& dog, const k9::GameObject* checkpoint) {
    while (!trail_.empty() && glm::length(Flat(trail_.front() - at)) < kCrumbReached) trail_.pop_front();
    // The farthest point along the dog's way that the bike can reach in a straight line.
    std::vector<k9::Vec3> ahead(trail_.begin(), trail_.end());
    if (checkpoint && dogReachedCheckpoint_) ahead.push_back(OffTheWalls(checkpoint->transform.position()));
    else ahead.push_back(dog);
    for (size_t i = ahead.size(); i-- > 0;) {
        if (glm::length(Flat(ahead[i] - at)) > kLookAhead) continue;
        if (ClearRun(at, ahead[i], bikeObject_)) {
            // Everything before it is behind the bike now.
            size_t drop = std::min(i, trail_.size());
            trail_.erase(trail_.begin(), trail_.begin() + long(drop));
            return ahead[i];
        }
    }
    // Something stands in the way (a car waiting for the bike): go round it.
    const k9::Vec3 next = ahead.front();
    k9::Vec3 dir = Flat(next - at);
    if (glm::length(dir) < 1e-3f) return next;
    dir = glm::normalize(dir);
    const k9::Vec3 side(dir.z, 0, -dir.x);
    const float reach = std::min(6.0f, glm::length(Flat(next - at)));
    for (float offset : {3.0f, -3.0f, 5.0f, -5.0f, 7.0f, -7.0f}) {
        k9::Vec3 p = at + dir * reach + side * offset;
        if (ClearRun(at, p, bikeObject_)) return p;
    }
    return next;
}

void Rider::Ride(const k9::kits::Bike& bikeRef, const k9::GameObject* dog, const k9::GameObject* checkpoint) {
    const k9::Transform& bike = bikeRef.transform();
    const float bikeSpeed = bikeRef.speed();
    const float dt = k9::Time::deltaTime;
    bikeObject_ = bike.gameObject();
    while (bikeObject_ && bikeObject_->parent()) bikeObject_ = bikeObject_->parent();
    k9::Vec3 at = bike.position();
    k9::Vec3 forward = bike.forward();
    // Carried backwards by a car that drove on into the bike: ride out of its way sideways.
    if (dt > 0 && hasLastAt_) {
        const k9::Vec3 moved = Flat(at - lastAt_) / dt;
        if (glm::dot(moved, Flat(forward)) < -kPushedSpeed) {
            if (pushedFor_ == 0) {
                const k9::Vec3 right = glm::normalize(k9::Vec3(forward.z, 0, -forward.x));
                pushSteer_ = ClearRun(at, at + right * 4.0f, bikeObject_) ? 1.0f : -1.0f;
            }
            pushedFor_ += dt;
        } else {
            pushedFor_ = 0;
        }
    }
    lastAt_ = at;
    hasLastAt_ = true;
    if (!human) {
        k9::InputFeed::SetGamepadConnected(true);
        const RideCommand c =
            Decide(at, forward, bikeSpeed, dog ? dog->transform.position() : at, dog != nullptr, checkpoint, bikeSpeed);
        k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftX, c.steer);
        k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::RightTrigger, c.pedal);
        k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftTrigger, c.brake);
        return;
    }
    bool seen = false;
    const k9::Vec3 dogAt = PerceivedDog(at, dog, &seen);
    // The checkpoint's gate is known once it has been in view.
    if (checkpoint && !checkpointSeen_) {
        const k9::Camera* cam = k9::Camera::main();
        const k9::Vec3 eye = cam ? cam->transform().position() : at + k9::Vec3(0, 1.6f, 0);
        const k9::Vec3 look = cam ? cam->transform().forward() : forward;
        checkpointSeen_ =
            InSight(eye, look, checkpoint->transform.position() + k9::Vec3(0, 4.5f, 0), 55.0f, bikeObject_);
    }

    // A person rides where the bike will be when the hands have acted: the bike run on
    // through the presses already decided and not yet made.
    const double now = k9::Time::time;
    k9::kits::BikeState state = bikeRef.state();
    float heading = std::atan2(forward.x, forward.z);
    constexpr float kStep = 1.0f / 60.0f;
    std::vector<RideCommand> pending = commands_.Pending(now, human->reaction);
    for (float t = 0; t < human->reaction; t += kStep) {
        const size_t i =
            pending.empty() ? 0 : std::min(pending.size() - 1, size_t(t / human->reaction * float(pending.size())));
        const RideCommand k = pending.empty() ? RideCommand{} : RidingKeys::AsKeys(pending[i]);
        k9::kits::StepBike(bikeRef.tuning, state, {.steer = k.steer, .pedal = k.pedal, .brake = k.brake}, kStep);
        heading += glm::radians(state.yawRate) * kStep;
        at += k9::Vec3(std::sin(heading), 0, std::cos(heading)) * (state.speed * kStep);
    }
    forward = {std::sin(heading), 0, std::cos(heading)};
    const RideCommand c = Decide(at, forward, state.speed, dogAt, seen || dogEverSeen_,
                                 checkpointSeen_ ? checkpoint : nullptr, bikeSpeed);
    commands_.Push(now, c);
    RideCommand act;
    if (commands_.At(now, human->reaction, &act)) keys_.Play(act, dt);
    else keys_.Release();
}

RideCommand Rider::Decide(const k9::Vec3& at, const k9::Vec3& forward, float bikeSpeed, const k9::Vec3& dogAt,
                          bool dogKnown, const k9::GameObject* checkpoint, float measuredSpeed) {
    const float dt = k9::Time::deltaTime;
    // Once the dog has stood at the checkpoint the way there is known; where it runs next does not matter.
    if (dogKnown && checkpoint && glm::length(Flat(checkpoint->transform.position() - dogAt)) < kCheckpointNearDog)
        dogReachedCheckpoint_ = true;
    if (dogKnown && !dogReachedCheckpoint_ &&
        (trail_.empty() || glm::length(Flat(dogAt - lastCrumb_)) > kCrumbSpacing)) {
        lastCrumb_ = dogAt;
        trail_.push_back(OffTheWalls(dogAt));
    }

    if (pushedFor_ > kPushedFor) {
        reverseLeft_ = 0;
        stuckTime_ = 0;
        return {.steer = pushSteer_, .pedal = 1, .brake = 0};
    }
    if (reverseLeft_ > 0) {
        // Walk the bike back with the bars turned away from what stopped it.
        reverseLeft_ -= dt;
        return {.steer = reverseSteer_, .pedal = 0, .brake = 1};
    }

    const k9::Vec3 target = PickTarget(at, dogAt, checkpoint);
    const float steer = SteerToward(at, forward, target);
    const float dogDistance = glm::length(Flat(dogAt - at));
    const bool forCheckpoint = dogReachedCheckpoint_ && trail_.empty();

    // Keep in the dog's run band; slow for sharp turns and for the checkpoint.
    float want = dogReachedCheckpoint_ ? 11.0f
                 : dogDistance > 12    ? 11.0f
                 : dogDistance > 6     ? 6.0f + (dogDistance - 6) * 0.8f
                 : dogDistance > 3.5f  ? 3.0f
                                       : 0.0f;
    if (forCheckpoint) want = 5.0f;
    if (std::abs(steer) > 0.7f) want = std::min(want, 4.5f);
    float pedal = 0, brake = 0;
    if (bikeSpeed < want - 0.3f) pedal = 1;
    else if (bikeSpeed > want + 1.5f) brake = std::clamp((bikeSpeed - want) / 4.0f, 0.3f, 1.0f);

    // Stuck is judged on how the bike moves now, not on where it is expected to be.
    if (pedal > 0 && measuredSpeed < 0.4f) {
        stuckTime_ += dt;
        if (stuckTime_ > kStuckAfter) {
            stuckTime_ = 0;
            // Stuck again near the same place (nose to a car that waits for the bike to
            // leave): back further each time, until there is room to turn round it.
            const bool again = glm::length(Flat(at - lastStuckAt_)) < kStuckSamePlace;
            backOffs_ = again ? std::min(backOffs_ + 1, kMaxBackOffs) : 0;
            lastStuckAt_ = at;
            reverseLeft_ = kReverseFor * float(1 + backOffs_);
            reverseSteer_ = steer >= 0 ? -1.0f : 1.0f;
        }
    } else {
        stuckTime_ = 0;
    }
    return {.steer = steer, .pedal = pedal, .brake = brake};
}

}  // namespace app::autoplay
