#pragma once
// Rides the bike behind the police dog: keeps to the dog's trail so the bike
// turns where the dog turned instead of cutting into a block, pedals when the
// dog pulls away and brakes when it is close, backs off a wall it ran into,
// and heads into the checkpoint once the dog stands at it. It rides with a
// game controller (stick to steer, triggers to pedal and brake).
#include <deque>

#include "engine/core/core.h"

namespace app::autoplay {

class Rider {
public:
    void Reset();
    // One frame of riding: reads where the bike, the dog and the checkpoint are and feeds the controller.
    void Ride(const k9::Transform& bike, float bikeSpeed, const k9::GameObject* dog, const k9::GameObject* checkpoint);
    // Lets go of every control.
    static void Release();

private:
    k9::Vec3 PickTarget(const k9::Vec3& at, const k9::Vec3& dog, const k9::GameObject* checkpoint);
    std::deque<k9::Vec3> trail_;
    k9::Vec3 lastCrumb_{0};
    bool dogReachedCheckpoint_ = false;
    const k9::GameObject* bikeObject_ = nullptr;
    float stuckTime_ = 0;
    float reverseLeft_ = 0;
    float reverseSteer_ = 1;
};

// The steering stick value that turns a heading toward a point on the ground:
// + right, within -1..1, zero inside a small dead band.
float SteerToward(const k9::Vec3& position, const k9::Vec3& forward, const k9::Vec3& target);

}  // namespace app::autoplay
