#include "app/autoplay/rider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace app::autoplay {

namespace {

constexpr float kCrumbSpacing = 1.5f;    // metres between trail points
constexpr float kCrumbReached = 3.0f;
constexpr float kLookAhead = 45.0f;      // farthest trail point worth a sight check
constexpr float kSightHalfWidth = 1.0f;  // the lane the bike needs, each side of its centre
constexpr float kSightBehind = 1.2f;     // sight rays start this far behind the bike's middle
constexpr float kWallClearance = 2.5f;   // the dog hugs corners; the bike keeps off them
constexpr float kCheckpointNearDog = 8.0f;
constexpr float kStuckAfter = 1.2f;      // seconds pedalling without moving
constexpr float kReverseFor = 1.4f;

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
        for (const k9::RaycastHit& h : k9::Physics::RaycastAll(a + side * offset, d, len + kSightBehind, k9::kAllLayers, k9::QueryTriggers::Ignore)) {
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
    for (k9::Collider* c : k9::Physics::OverlapSphere(probe, kWallClearance, k9::kAllLayers, k9::QueryTriggers::Ignore)) {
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
}

void Rider::Release() {
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftX, 0);
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::RightTrigger, 0);
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftTrigger, 0);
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

void Rider::Ride(const k9::Transform& bike, float bikeSpeed, const k9::GameObject* dog, const k9::GameObject* checkpoint) {
    k9::InputFeed::SetGamepadConnected(true);
    const float dt = k9::Time::deltaTime;
    const k9::Vec3 at = bike.position();
    const k9::Vec3 dogAt = dog ? dog->transform.position() : at;
    bikeObject_ = bike.gameObject();
    while (bikeObject_ && bikeObject_->parent()) bikeObject_ = bikeObject_->parent();
    // Once the dog has stood at the checkpoint the way there is known; where it runs next does not matter.
    if (dog && checkpoint && glm::length(Flat(checkpoint->transform.position() - dogAt)) < kCheckpointNearDog)
        dogReachedCheckpoint_ = true;
    if (dog && !dogReachedCheckpoint_ && (trail_.empty() || glm::length(Flat(dogAt - lastCrumb_)) > kCrumbSpacing)) {
        lastCrumb_ = dogAt;
        trail_.push_back(OffTheWalls(dogAt));
    }

    if (reverseLeft_ > 0) {
        // Walk the bike back with the bars turned away from what stopped it.
        reverseLeft_ -= dt;
        k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftX, reverseSteer_);
        k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::RightTrigger, 0);
        k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftTrigger, 1);
        return;
    }

    const k9::Vec3 target = PickTarget(at, dogAt, checkpoint);
    const float steer = SteerToward(at, bike.forward(), target);
    const float dogDistance = glm::length(Flat(dogAt - at));
    const bool forCheckpoint = dogReachedCheckpoint_ && trail_.empty();

    // Keep in the dog's run band; slow for sharp turns and for the checkpoint.
    float want = dogReachedCheckpoint_ ? 11.0f : dogDistance > 12 ? 11.0f : dogDistance > 6 ? 6.0f + (dogDistance - 6) * 0.8f : dogDistance > 3.5f ? 3.0f : 0.0f;
    if (forCheckpoint) want = 5.0f;
    if (std::abs(steer) > 0.7f) want = std::min(want, 4.5f);
    float pedal = 0, brake = 0;
    if (bikeSpeed < want - 0.3f) pedal = 1;
    else if (bikeSpeed > want + 1.5f) brake = std::clamp((bikeSpeed - want) / 4.0f, 0.3f, 1.0f);

    if (pedal > 0 && bikeSpeed < 0.4f) {
        stuckTime_ += dt;
        if (stuckTime_ > kStuckAfter) {
            stuckTime_ = 0;
            reverseLeft_ = kReverseFor;
            reverseSteer_ = steer >= 0 ? -1.0f : 1.0f;
        }
    } else {
        stuckTime_ = 0;
    }
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftX, steer);
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::RightTrigger, pedal);
    k9::InputFeed::SetGamepadAxis(k9::GamepadAxis::LeftTrigger, brake);
}

}  // namespace app::autoplay
