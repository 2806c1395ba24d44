/*
 * Computes the joints of a two-legged or four-legged stick figure from animator parameters and a
 * time, keeping nothing between calls. ResolveStickState turns the parameters into a state, and
 * ComputeStickPose hands it to Biped or Quadruped. These place the joints from neck and pelvis
 * outwards, with y up, z forward and the right side at positive x. A limb is built from its root
 * joint, so the root must be set first. Outside riding, the feet are then put on the ground, and a
 * fall comes last because it turns the figure about the ground origin.
 */
#include "engine/anim/stick_pose.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/anim/animator.h"

namespace k9 {

namespace {

using J = StickJoint;
using Legs = StickState::Legs;
using Arms = StickState::Arms;
using Fall = StickState::Fall;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

constexpr StickBone kBipedBones[] = {
    {J::Head, J::Neck},
    {J::Neck, J::Pelvis},
    {J::Neck, J::LeftShoulder},
    {J::LeftShoulder, J::LeftElbow},
    {J::LeftElbow, J::LeftHand},
    {J::Neck, J::RightShoulder},
    {J::RightShoulder, J::RightElbow},
    {J::RightElbow, J::RightHand},
    {J::Pelvis, J::LeftHip},
    {J::LeftHip, J::LeftKnee},
    {J::LeftKnee, J::LeftFoot},
    {J::Pelvis, J::RightHip},
    {J::RightHip, J::RightKnee},
    {J::RightKnee, J::RightFoot},
};

// The front legs reuse the shoulder, elbow and hand joints; only this table has a tail bone.
constexpr StickBone kQuadrupedBones[] = {
    {J::Head, J::Neck},
    {J::Neck, J::Pelvis},
    {J::Pelvis, J::TailTip},
    {J::Neck, J::LeftShoulder},
    {J::LeftShoulder, J::LeftElbow},
    {J::LeftElbow, J::LeftHand},
    {J::Neck, J::RightShoulder},
    {J::RightShoulder, J::RightElbow},
    {J::RightElbow, J::RightHand},
    {J::Pelvis, J::LeftHip},
    {J::LeftHip, J::LeftKnee},
    {J::LeftKnee, J::LeftFoot},
    {J::Pelvis, J::RightHip},
    {J::RightHip, J::RightKnee},
    {J::RightKnee, J::RightFoot},
};

float Rad(float deg) { return deg * kDeg2Rad; }

// Direction of a limb hanging down and swung forward by `angle` (radians) about x.
Vec3 Swing(float angle) { return {0, -std::cos(angle), std::sin(angle)}; }

// Flat at both ends, so a movement starts and stops softly: 0.25 gives about 0.16, 0.5 gives 0.5.
// The clamp holds the end value for any later time.
float Ease(float u) {
    u = Clamp01(u);
    return u * u * (3 - 2 * u);
}

// Two-segment limb from `root`: upper part swung by `swing`, lower part by `swing + bend`.
void Limb(StickPose& p, J root, J mid, J end, float upper, float lower, float swing, float bend, float spread = 0) {
    Vec3 a = Swing(swing);
    // The bend is relative to the upper part: negative folds the lower part backwards like a human
    // knee, positive folds it forwards like an elbow.
    Vec3 b = Swing(swing + bend);
    // The spread goes in before normalising, so it tilts the limb sideways without changing the
    // segment lengths.
    a.x += spread;
    b.x += spread;
    p[mid] = p[root] + glm::normalize(a) * upper;
    p[end] = p[mid] + glm::normalize(b) * lower;
}

void Rotate(StickPose& p, const Quat& q, const Vec3& pivot) {
    for (Vec3& j : p.joints) j = pivot + q * (j - pivot);
}

void Offset(StickPose& p, const Vec3& d) {
    for (Vec3& j : p.joints) j += d;
}

float LowestY(const StickPose& p) {
    float low = p.joints[0].y;
    for (const Vec3& j : p.joints) low = std::min(low, j.y);
    return low;
}

// The lowest foot carries the body: the whole figure moves so it stands on the ground.
void Ground(StickPose& p, std::initializer_list<J> feet, float footHeight) {
    float low = 1e9f;
    for (J f : feet) low = std::min(low, p[f].y);
    Offset(p, Vec3(0, footHeight - low, 0));
}

// The fall lays the figure down about its feet, then lifts it so it rests on the ground.
void ApplyFall(StickPose& p, const Quat& flat, double seconds, bool blast) {
    float u = Ease(float(seconds) / kStickFallSeconds);
    Rotate(p, glm::slerp(Quat(1, 0, 0, 0), flat, u), Vec3(0, 0, 0));
    float low = LowestY(p);
    // Scaled by u so the lift grows with the turn. With the lowest joint at -0.1, a limb radius of
    // 0.04 and u at 0.5, this gives 0.07, which is too little, so the next step raises it to 0.1.
    float rise = std::max(0.0f, p.limbRadius - low) * u;
    if (low + rise < 0) rise = -low;  // halfway down, nothing goes through the ground
    if (blast) {
        // The arc lasts 0.8 s with its top at 0.4 s. It is zero at both ends, so it joins the
        // resting height without a jump.
        float b = float(seconds) / 0.8f;
        if (b < 1) rise += 4.8f * b * (1 - b);  // thrown about 1.2 m up and back down
    }
    Offset(p, Vec3(0, rise, 0));
}

// Knee of a two-part leg from hip to foot, bent toward `bendDir`.
Vec3 Knee(const Vec3& hip, const Vec3& foot, float upper, float lower, const Vec3& bendDir) {
    Vec3 d = foot - hip;
    // The lower bound avoids dividing by zero when foot and hip coincide.
    float len = std::max(1e-4f, glm::length(d));
    // Kept just short of a straight leg, so the triangle below exists even for a foot out of
    // reach.
    float reach = std::min(len, upper + lower - 1e-3f);
    // Distance along hip-to-foot to the knee's foot point, then out by the height of the triangle.
    float a = (upper * upper - lower * lower + reach * reach) / (2 * reach);
    // Two 0.45 parts with the foot 0.6 away give a = 0.3 and h of about 0.34. The max absorbs a
    // slightly negative value from rounding.
    float h = std::sqrt(std::max(0.0f, upper * upper - a * a));
    Vec3 axis = d / len;
    // Only the part of bendDir across the leg is kept. If nothing is left because it runs along
    // the leg, forward is used instead of normalising a near-zero vector.
    Vec3 out = bendDir - axis * glm::dot(bendDir, axis);
    out = glm::length(out) > 1e-5f ? glm::normalize(out) : Vec3(0, 0, 1);
    return hip + axis * a + out * h;
}

// On the saddle of the bike the rider's object stands on: seat just above the
// origin, pedals below and ahead, bars ahead at chest height.
void Ride(StickPose& p, float t) {
    const float crank = kTwoPi * 1.1f * t;
    p[J::Pelvis] = {0, 0.45f, -0.08f};
    const Vec3 spine = glm::normalize(Vec3(0, 0.85f, 0.38f));
    p[J::Neck] = p[J::Pelvis] + spine * 0.55f;
    p[J::Head] = p[J::Neck] + spine * 0.18f;
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        p[left ? J::LeftShoulder : J::RightShoulder] = p[J::Neck] + Vec3(0.18f * side, -0.03f, 0);
        p[left ? J::LeftHand : J::RightHand] = {0.26f * side, 0.5f, 0.6f};
        p[left ? J::LeftElbow : J::RightElbow] = {0.27f * side, 0.72f, 0.36f};
        const Vec3 hip = p[J::Pelvis] + Vec3(0.1f * side, -0.02f, 0);
        // The right pedal is half a turn away from the left one.
        const float a = crank + (left ? 0.0f : kPi);
        const Vec3 foot{0.12f * side, -0.15f + 0.14f * std::sin(a), 0.17f + 0.14f * std::cos(a)};
        p[left ? J::LeftHip : J::RightHip] = hip;
        p[left ? J::LeftFoot : J::RightFoot] = foot;
        p[left ? J::LeftKnee : J::RightKnee] = Knee(hip, foot, 0.45f, 0.45f, Vec3(0, 0.4f, 1));
    }
}

void Biped(StickPose& p, const StickState& s, float t) {
    p.headRadius = 0.12f;
    p.limbRadius = 0.04f;
    // Ride sets all the biped bones' joints itself and leaves before Ground, which would move the
    // figure whenever a pedalling foot is off floor height. Arm and bark states have no effect
    // here.
    if (s.legs == Legs::Ride && s.fall == Fall::None) {
        Ride(p, t);
        return;
    }
    bool still = s.legs == Legs::Still;
    // Idle and Still keep these values: no stride, straight legs and a slight bend in the elbows.
    float freq = 0, legAmp = 0, kneeMax = 0, armAmp = 0, elbow = Rad(8), lean = 0;
    switch (s.legs) {
        case Legs::Walk: freq = 1.0f, legAmp = Rad(25), kneeMax = Rad(35), armAmp = Rad(20), elbow = Rad(15); break;
        case Legs::Run:
            freq = 1.6f, legAmp = Rad(42), kneeMax = Rad(80), armAmp = Rad(45), elbow = Rad(80), lean = Rad(12);
            break;
        default: break;
    }
    // Taken from the time itself and not summed up frame by frame, so the same t and state give
    // the same pose.
    float ph = kTwoPi * freq * t;
    float leftLeg = legAmp * std::sin(ph);
    float rightLeg = -leftLeg;
    float breathe = (s.legs == Legs::Idle) ? 0.012f * std::sin(kTwoPi * 0.3f * t) : 0.0f;
    // The absolute value makes three hops a second out of 1.5 cycles.
    float hop = s.arms == Arms::Cheer && s.legs == Legs::Idle ? 0.06f * std::abs(std::sin(kTwoPi * 1.5f * t)) : 0.0f;

    // Straight legs of 0.9 put the feet at 0.05, the height Ground asks for, so a standing figure
    // is not shifted.
    float hipY = 0.95f;
    p[J::Pelvis] = {0, hipY, 0};
    Vec3 spine = Vec3(0, std::cos(lean), std::sin(lean));
    // Breathing stretches the spine, which carries the head, shoulders and arms with it.
    p[J::Neck] = p[J::Pelvis] + spine * (0.55f + breathe);
    p[J::Head] = p[J::Neck] + spine * 0.18f;
    Vec3 side(0.19f, -0.05f, 0);
    p[J::LeftShoulder] = p[J::Neck] + Vec3(-side.x, side.y, 0);
    p[J::RightShoulder] = p[J::Neck] + side;
    p[J::LeftHip] = p[J::Pelvis] + Vec3(-0.1f, 0, 0);
    p[J::RightHip] = p[J::Pelvis] + Vec3(0.1f, 0, 0);

    // The leg moving forward lifts its knee.
    auto knee = [&](float sign) {
        float forward = std::cos(ph) * sign;  // derivative of the swing
        // In a run the knee folds back by up to 80 degrees while the leg swings forward, and by up
        // to 12 on the way back.
        return forward > 0 ? -kneeMax * forward : -kneeMax * 0.15f * -forward;
    };
    Limb(p, J::LeftHip, J::LeftKnee, J::LeftFoot, 0.45f, 0.45f, leftLeg, still ? 0 : knee(1), 0);
    Limb(p, J::RightHip, J::RightKnee, J::RightFoot, 0.45f, 0.45f, rightLeg, still ? 0 : knee(-1), 0);

    float sway = (s.legs == Legs::Idle) ? Rad(3) * std::sin(kTwoPi * 0.3f * t) : 0.0f;
    // Each arm swings against the leg on its own side, while the idle sway moves both arms
    // together.
    float leftArm = -armAmp * std::sin(ph) + sway;
    float rightArm = armAmp * std::sin(ph) + sway;
    switch (s.arms) {
        case Arms::Swing:
            Limb(p, J::LeftShoulder, J::LeftElbow, J::LeftHand, 0.3f, 0.28f, leftArm, elbow, -0.12f);
            Limb(p, J::RightShoulder, J::RightElbow, J::RightHand, 0.3f, 0.28f, rightArm, elbow, 0.12f);
            break;
        case Arms::Shoot:
        case Arms::Shooting: {
            // Twelve kicks a second; an angle above 90 degrees tips the arm upwards.
            float kick = s.arms == Arms::Shooting ? Rad(7) * std::abs(std::sin(kTwoPi * 6.0f * t)) : 0.0f;
            // Gun arm straight out at shoulder height, the other hand steadying it.
            Limb(p, J::RightShoulder, J::RightElbow, J::RightHand, 0.3f, 0.28f, Rad(90) + kick, 0, 0);
            p[J::LeftElbow] = p[J::LeftShoulder] + Vec3(0.08f, -0.12f, 0.22f);
            // Placed from the right hand so that it follows the kick, hence the right arm is set
            // first.
            p[J::LeftHand] = p[J::RightHand] + Vec3(-0.06f, -0.05f, -0.08f);
            break;
        }
        case Arms::Cheer: {
            float waveL = Rad(18) + Rad(8) * std::sin(kTwoPi * 2.0f * t);
            // The phase offset keeps the two arms from waving in step.
            float waveR = Rad(18) + Rad(8) * std::sin(kTwoPi * 2.0f * t + 1.7f);
            Vec3 l(-std::sin(waveL), std::cos(waveL), 0);
            Vec3 r(std::sin(waveR), std::cos(waveR), 0);
            p[J::LeftElbow] = p[J::LeftShoulder] + l * 0.3f;
            p[J::LeftHand] = p[J::LeftElbow] + l * 0.28f;
            p[J::RightElbow] = p[J::RightShoulder] + r * 0.3f;
            p[J::RightHand] = p[J::RightElbow] + r * 0.28f;
            break;
        }
    }
    if (s.bark) p[J::Head] += Vec3(0, 0, 0.04f * std::abs(std::sin(kTwoPi * 3.0f * t)));
    // Bipeds have no tail bone, but LowestY goes over every joint, so the tip sits on the pelvis,
    // where it cannot change the result.
    p[J::TailTip] = p[J::Pelvis];
    Ground(p, {J::LeftFoot, J::RightFoot}, 0.05f);
    // Added after grounding, which would otherwise cancel the hop.
    Offset(p, Vec3(0, hop, 0));

    if (s.fall == Fall::Blast) {
        // Flung open like a star, then down on the back.
        Vec3 la = glm::normalize(Vec3(-1, 0.35f, 0)), ra = glm::normalize(Vec3(1, 0.35f, 0));
        // The star shape is complete from the first frame of the blast; only ApplyFall's turn and
        // height change with time.
        p[J::LeftElbow] = p[J::LeftShoulder] + la * 0.3f;
        p[J::LeftHand] = p[J::LeftElbow] + la * 0.28f;
        p[J::RightElbow] = p[J::RightShoulder] + ra * 0.3f;
        p[J::RightHand] = p[J::RightElbow] + ra * 0.28f;
        Vec3 ll = glm::normalize(Vec3(-0.45f, -1, 0)), rl = glm::normalize(Vec3(0.45f, -1, 0));
        p[J::LeftKnee] = p[J::LeftHip] + ll * 0.45f;
        p[J::LeftFoot] = p[J::LeftKnee] + ll * 0.45f;
        p[J::RightKnee] = p[J::RightHip] + rl * 0.45f;
        p[J::RightFoot] = p[J::RightKnee] + rl * 0.45f;
    }
    // Turning -90 degrees about x sends the head towards negative z and leaves the front facing
    // up, so both kinds of fall end on the back.
    if (s.fall != Fall::None)
        ApplyFall(p, glm::angleAxis(Rad(-90), Vec3(1, 0, 0)), s.fallSeconds, s.fall == Fall::Blast);
}

void Quadruped(StickPose& p, const StickState& s, float t) {
    p.headRadius = 0.1f;
    p.limbRadius = 0.035f;
    float freq = 0, amp = 0, knee = Rad(5);
    bool bound = false;
    switch (s.legs) {
        case Legs::Walk: freq = 1.4f, amp = Rad(20), knee = Rad(20); break;
        case Legs::Run: freq = 2.5f, amp = Rad(35), knee = Rad(45), bound = true; break;
        default: break;
    }
    float ph = kTwoPi * freq * t;
    // A trot moves diagonal pairs together; a run bounds with the front and rear pairs.
    float a = amp * std::sin(ph);
    // At full swing a walk has front left and rear right at 20 degrees and the other two at -20. A
    // run has both front legs at 35 and both rear legs at -35.
    float fl = a, fr = bound ? a : -a;
    float rl = bound ? amp * std::sin(ph + kPi) : -a, rr = bound ? rl : a;
    float backY = 0.6f;
    p[J::Neck] = {0, backY, 0.3f};
    p[J::Pelvis] = {0, backY - 0.03f, -0.3f};
    float nod = s.bark ? 0.06f * std::abs(std::sin(kTwoPi * 3.0f * t)) : 0.0f;
    p[J::Head] = p[J::Neck] + Vec3(0, 0.2f + nod, 0.2f + nod * 0.5f);
    float wag = (s.legs == Legs::Still) ? 0.0f : 0.12f * std::sin(kTwoPi * (s.bark ? 4.0f : 2.0f) * t);
    p[J::TailTip] = p[J::Pelvis] + Vec3(wag, 0.15f, -0.25f);
    p[J::LeftShoulder] = p[J::Neck] + Vec3(-0.1f, -0.05f, 0);
    p[J::RightShoulder] = p[J::Neck] + Vec3(0.1f, -0.05f, 0);
    p[J::LeftHip] = p[J::Pelvis] + Vec3(-0.1f, -0.02f, 0);
    p[J::RightHip] = p[J::Pelvis] + Vec3(0.1f, -0.02f, 0);
    float bend = s.legs == Legs::Still ? 0 : knee;
    // The bend stays the same through the stride; front legs fold backwards and rear legs
    // forwards.
    Limb(p, J::LeftShoulder, J::LeftElbow, J::LeftHand, 0.27f, 0.27f, fl, -bend);
    Limb(p, J::RightShoulder, J::RightElbow, J::RightHand, 0.27f, 0.27f, fr, -bend);
    Limb(p, J::LeftHip, J::LeftKnee, J::LeftFoot, 0.27f, 0.27f, rl, bend);
    Limb(p, J::RightHip, J::RightKnee, J::RightFoot, 0.27f, 0.27f, rr, bend);
    Ground(p, {J::LeftHand, J::RightHand, J::LeftFoot, J::RightFoot}, 0.02f);

    // Turning 90 degrees about z lays the body on its left side. The left legs, 0.1 out from the
    // middle, end up at -0.1, and ApplyFall lifts them by 0.135 to rest at the limb radius.
    if (s.fall != Fall::None)
        ApplyFall(p, glm::angleAxis(Rad(90), Vec3(0, 0, 1)), s.fallSeconds, s.fall == Fall::Blast);
}

}  // namespace

// Both tables are constants that live as long as the program, so the span stays valid after the
// pose is gone.
std::span<const StickBone> StickPose::bones() const {
    if (body == StickBody::Quadruped) return kQuadrupedBones;
    return kBipedBones;
}

// Legs, arms and fall are chosen separately, and in each group the first true parameter wins: a
// character with both walk and run set runs. Without an animator the default state is returned.
StickState ResolveStickState(const Animator* animator, double time) {
    StickState s;
    if (!animator) return s;
    auto on = [&](const char* name) { return animator->GetBool(name); };
    if (on("ride")) s.legs = Legs::Ride;
    else if (on("run")) s.legs = Legs::Run;
    else if (on("walk")) s.legs = Legs::Walk;
    else if (on("still")) s.legs = Legs::Still;
    if (on("shooting")) s.arms = Arms::Shooting;
    else if (on("shoot")) s.arms = Arms::Shoot;
    else if (on("cheer")) s.arms = Arms::Cheer;
    s.bark = on("bark");
    if (on("die")) {
        s.fall = Fall::Die;
        // With die set at 10 s, a time of 10.5 s and speed 2, the fall is 1 s in. A die set while
        // the scene was being built has a change time far in the past, so the body already lies
        // flat.
        s.fallSeconds = std::max(0.0, time - animator->ChangedAt("die")) * animator->speed;
    } else if (on("blast")) {
        s.fall = Fall::Blast;
        s.fallSeconds = std::max(0.0, time - animator->ChangedAt("blast")) * animator->speed;
    }
    return s;
}

StickPose ComputeStickPose(const StickState& requested, double time, StickBody body) {
    StickPose p;
    p.body = body;
    // The pose reports the state as requested; the overrides for a fall touch only the copy.
    p.state = requested;
    StickState state = requested;
    if (state.fall != Fall::None) {
        // A falling body stops doing anything else.
        state.legs = Legs::Still;
        state.arms = Arms::Swing;
        state.bark = false;
    }
    // The cycle rates above have at most one decimal, so each completes whole cycles in 3600 s
    // (1.1 gives 3960) and the wrap shows no jump. A new rate should keep to this.
    float t = float(std::fmod(time, 3600.0));  // keeps float phases precise in a long session
    if (body == StickBody::Quadruped) Quadruped(p, state, t);
    else Biped(p, state, t);
    return p;
}

StickPose ComputeStickPose(const Animator* animator, double time, StickBody body, float phase) {
    // Phase shifts only the movement cycles. The state is resolved with the plain time, because
    // the animator's change times are on that clock and a shift would move the start of a fall.
    double clock = (time + phase) * (animator ? animator->speed : 1.0f);
    return ComputeStickPose(ResolveStickState(animator, time), clock, body);
}

}  // namespace k9
