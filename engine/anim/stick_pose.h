#pragma once
// Poses of the stick-figure characters, computed from their animation
// controller's bools so the player can see who walks, falls, cheers or shoots.
// Joints are in the character's own space: metres at scale 1, y up, +z
// forward, +x to its right, feet on y = 0.
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/math.h"

namespace k9 {

class Animator;

// A person (about 1.8 m tall) or a four-legged animal (a dog or a wolf,
// about 0.8 m at the head).
enum class StickBody { Biped, Quadruped };

// On a quadruped the arm joints are its front legs and the neck joint is its
// withers; TailTip is only used by quadrupeds.
enum class StickJoint : uint8_t {
    Head,
    Neck,
    Pelvis,
    LeftShoulder,
    LeftElbow,
    LeftHand,
    RightShoulder,
    RightElbow,
    RightHand,
    LeftHip,
    LeftKnee,
    LeftFoot,
    RightHip,
    RightKnee,
    RightFoot,
    TailTip,
    Count
};
inline constexpr int kStickJointCount = int(StickJoint::Count);

struct StickBone {
    StickJoint from;
    StickJoint to;
};

// What the bools ask for, by layer: a fall overrides everything, the arms may
// act (shoot, cheer) while the legs walk or run.
struct StickState {
    // Ride: seated on a bike, hands on the bars, feet going round on the pedals.
    enum class Legs { Idle, Still, Walk, Run, Ride } legs = Legs::Idle;
    enum class Arms { Swing, Shoot, Shooting, Cheer } arms = Arms::Swing;
    enum class Fall { None, Die, Blast } fall = Fall::None;
    bool bark = false;
    double fallSeconds = 0;  // since "die" or "blast" went true
};

struct StickPose {
    StickBody body = StickBody::Biped;
    StickState state;
    std::array<Vec3, kStickJointCount> joints{};
    float headRadius = 0.12f;
    float limbRadius = 0.04f;

    Vec3& operator[](StickJoint j) { return joints[size_t(j)]; }
    const Vec3& operator[](StickJoint j) const { return joints[size_t(j)]; }
    // The segments to draw between joints (the head is a sphere on Head).
    std::span<const StickBone> bones() const;
};

// Seconds a falling character takes to lie flat.
inline constexpr float kStickFallSeconds = 0.6f;

StickState ResolveStickState(const Animator* animator, double time);
// `time` is game time; `phase` (seconds) keeps a crowd from moving in step.
// A null animator stands idle.
StickPose ComputeStickPose(const Animator* animator, double time, StickBody body = StickBody::Biped,
                           float phase = 0.0f);
StickPose ComputeStickPose(const StickState& state, double time, StickBody body);

}  // namespace k9
