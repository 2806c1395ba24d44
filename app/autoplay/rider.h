#pragma once
// Rides the bike behind the police dog: keeps to the dog's trail so the bike
// turns where the dog turned instead of cutting into a block, pedals when the
// dog pulls away and brakes when it is close, backs off a wall it ran into,
// and heads into the checkpoint once the dog stands at it. It rides with a
// game controller (stick to steer, triggers to pedal and brake); with human
// limits it rides on the keys, a reaction time behind what it sees, and knows
// the dog only from the screen.
#include <deque>

#include "app/autoplay/human.h"
#include "engine/core/core.h"

namespace k9::kits {
class Bike;
}

namespace app::autoplay {

class Rider {
public:
    // Set for --human; null rides as the plain bot.
    const HumanLimits* human = nullptr;

    void Reset();
    // One frame of riding: reads where the bike, the dog and the checkpoint are and feeds the controller.
    void Ride(const k9::kits::Bike& bike, const k9::GameObject* dog, const k9::GameObject* checkpoint);
    // Lets go of every control.
    void Release();

private:
    RideCommand Decide(const k9::Vec3& at, const k9::Vec3& forward, float bikeSpeed, const k9::Vec3& dogAt,
                       bool dogKnown, const k9::GameObject* checkpoint, float measuredSpeed);
    // Where the dog is as far as the screen tells: seen, or last seen and then the arrow's way.
    k9::Vec3 PerceivedDog(const k9::Vec3& at, const k9::GameObject* dog, bool* seen);
    k9::Vec3 PickTarget(const k9::Vec3& at, const k9::Vec3& dog, const k9::GameObject* checkpoint);
    std::deque<k9::Vec3> trail_;
    k9::Vec3 lastCrumb_{0};
    bool dogReachedCheckpoint_ = false;
    const k9::GameObject* bikeObject_ = nullptr;
    float stuckTime_ = 0;
    float reverseLeft_ = 0;
    float reverseSteer_ = 1;
    int backOffs_ = 0;  // back-offs in a row at one obstacle
    k9::Vec3 lastStuckAt_{1e6f};
    k9::Vec3 lastAt_{0};  // the bike's real place last frame
    bool hasLastAt_ = false;
    float pushedFor_ = 0;  // seconds the bike has been carried backwards
    float pushSteer_ = 1;
    RidingKeys keys_;
    DelayLine<RideCommand> commands_;
    k9::Vec3 lastSeenDog_{0};
    bool dogEverSeen_ = false;
    bool checkpointSeen_ = false;
};

// The steering stick value that turns a heading toward a point on the ground:
// + right, within -1..1, zero inside a small dead band.
float SteerToward(const k9::Vec3& position, const k9::Vec3& forward, const k9::Vec3& target);

}  // namespace app::autoplay
