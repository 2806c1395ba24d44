#pragma once
// What the bike sounds like, read from the riding model each frame: the chain
// and the push while pedalling, the freewheel ticking while it rolls, a brake
// squeal when braking hard at speed and a bump when a wall takes the speed.
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace k9::kits {

class Bike;

class BikeSounds : public Component {
public:
    Ref<Bike> bike;
    Ref<AudioSource> pedal;      // looping
    Ref<AudioSource> freewheel;  // looping
    Ref<AudioSource> effects;    // brake and bump one-shots
    AudioClipPtr brakeClip, bumpClip;
    float pedalVolume = 0.5f, freewheelVolume = 0.4f;

    // Speed lost in one frame (m/s) that counts as running into something.
    static constexpr float kBumpSpeedLoss = 2.0f;

    void Update() override;
    int bumps() const { return bumps_; }
    int brakes() const { return brakes_; }

private:
    float lastSpeed_ = 0;
    bool braking_ = false;
    double nextBump_ = -1;
    int bumps_ = 0, brakes_ = 0;
};

// Adds the sound players under the bike and the component that drives them.
BikeSounds* AddBikeSounds(GameObject* bikeRoot, Bike* bike);

}  // namespace k9::kits
