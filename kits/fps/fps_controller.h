#pragma once
// Walking and looking for the on-foot player: the body turns left and right,
// the camera pivot tilts up and down, and the body slides along walls.
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"

namespace k9::kits {

class FpsController : public Component {
public:
    Ref<GameObject> cameraPivot;  // tilts with the look; shots leave from here
    float walkSpeed = 4.0f;
    float pitchMin = -70.0f;
    float pitchMax = 70.0f;
    float bodyRadius = 0.35f;
    // A footstep every stride walked, through this player.
    Ref<AudioSource> steps;
    AudioClipPtr stepClip;
    float strideLength = 0.8f;

    void Start() override;
    void Update() override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Turns by degrees (yaw right, pitch up), for code and tests.
    void Look(Vec2 degrees);
    // Walks by a stick value (-1..1, +y forward) for one frame.
    void Walk(Vec2 stick);

private:
    void ApplyLook();
    float yaw_ = 0;
    float pitch_ = 0;
    float walked_ = 0;
};

}  // namespace k9::kits
