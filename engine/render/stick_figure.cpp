/*
 * Draws a posed figure, two-legged or four-legged, out of simple procedural meshes. Collect tests
 * one bounding sphere, computes the pose, takes its joints to world space and hangs limbs, body,
 * head and extras on them. After that test the pieces go through AddUnculled, so a new piece must
 * stay within the sphere. Joint positions follow the full world matrix, while thicknesses use its
 * largest scale. Materials come from the slots first and from the figure's colours where a slot is
 * empty.
 */
#include "engine/render/stick_figure.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_view.h"

namespace k9 {

namespace {

// The rotation that takes +y to `dir`, which must have unit length. For `dir` = +x, c is 0 and the
// axis (0, 0, -1), which normalises to a quarter turn about -z. The twist about `dir` is left
// open, which does not show on round limbs; boxes use Frame instead.
Quat FromUp(const Vec3& dir) {
    const Vec3 up(0, 1, 0);
    float c = glm::dot(up, dir);
    // Straight down, both 1 + c and the cross product go to zero and could not be normalised, so a
    // half turn about x stands in.
    if (c < -0.9999f) return glm::angleAxis(3.14159265f, Vec3(1, 0, 0));
    Vec3 axis = glm::cross(up, dir);
    // Half-angle form: no acos, stable for small angles.
    Quat q(1 + c, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

// A basis with y along `up` and x as near `rightHint` as it can be.
Mat4 Frame(const Vec3& centre, const Vec3& up, const Vec3& rightHint, const Vec3& size) {
    Vec3 y = glm::normalize(up);
    // Takes out the part of the hint along y, leaving x square to it. `up` must not be zero.
    Vec3 x = rightHint - y * glm::dot(rightHint, y);
    // A hint parallel to `up` leaves nothing, so another axis is crossed with y; the test on y.x
    // avoids picking one that is parallel too.
    if (glm::dot(x, x) < 1e-8f) x = glm::cross(y, std::abs(y.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1));
    x = glm::normalize(x);
    // In this order the basis is right-handed, so the meshes are not mirrored and their front
    // faces keep their winding.
    Vec3 z = glm::cross(x, y);
    Mat4 m(1.0f);
    m[0] = Vec4(x * size.x, 0);
    m[1] = Vec4(y * size.y, 0);
    m[2] = Vec4(z * size.z, 0);
    m[3] = Vec4(centre, 1);
    return m;
}

Mat4 Ball(const Vec3& at, float diameter) {
    return glm::translate(Mat4(1.0f), at) * glm::scale(Mat4(1.0f), Vec3(diameter));
}

// Shared by the figures, so their shadows fall into one batch.
const MaterialPtr& ShadowMaterial() {
    static const MaterialPtr m = Material::Create("BlobShadow", {0, 0, 0, 0.34f});
    return m;
}

}  // namespace

const Animator* StickFigure::animator() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Animator>() : nullptr;
}

StickPose StickFigure::CurrentPose() const {
    // A negative phase means one is derived from the instance id, steady for the figure and
    // different between most neighbours: id 100 gives 3 * 0.173 = 0.519. Ids 97 apart share a
    // phase.
    float p = phase >= 0 ? phase : float(InstanceId() % 97) * 0.173f;
    return ComputeStickPose(animator(), Time::time, body, p);
}

// Sets colours only; a material already in a slot still wins over its colour when drawing.
void StickFigure::Dress(const FigureClothes& c) {
    bodyColor = c.shirt;
    headColor = c.skin;
    legsColor = c.legs;
    hairColor = c.hair;
    accentColor = c.accent;
    holdsGun = c.gun;
}

MaterialPtr StickFigure::bodyMaterial() const {
    auto m = MaterialAt(0);
    return m ? m : Material::Flat(bodyColor);
}

MaterialPtr StickFigure::headMaterial() const {
    auto m = MaterialAt(1);
    return m ? m : Material::Flat(headColor);
}

// Zero alpha means the piece has no colour of its own, and null is returned. Collect then uses the
// body material for legs and leaves out hair or accent.
MaterialPtr StickFigure::SlotMaterial(int slot, const Color& fallback) const {
    if (auto m = MaterialAt(slot)) return m;
    return fallback.a > 0 ? Material::Flat(fallback) : nullptr;
}

void StickFigure::Collect(DrawCollector& out) const {
    const Mat4 object = transform().LocalToWorld();
    Mat4 world = object * glm::scale(Mat4(1.0f), Vec3(scale));
    // One test for the whole figure instead of forty.
    const bool biped = body == StickBody::Biped;
    // The sphere is centred half of `size` up with `size` as radius: for a biped at scale 1,
    // centre at 1 and reach from -1 to 3, which leaves room for poses away from upright.
    float size = biped ? 2.0f : 1.2f;
    float worldScale =
        std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    // Comes before the pose is computed, so a figure out of sight costs little.
    if (!out.SphereVisible(Vec3(world * Vec4(0, size * 0.5f, 0, 1)), size * worldScale)) return;

    StickPose pose = CurrentPose();
    const MaterialPtr bodyMat = bodyMaterial();
    const MaterialPtr headMat = headMaterial();
    MaterialPtr legsMat = SlotMaterial(kLegsSlot, legsColor);
    if (!legsMat) legsMat = bodyMat;
    const MaterialPtr hairMat = SlotMaterial(kHairSlot, hairColor);
    const MaterialPtr accentMat = SlotMaterial(kAccentSlot, accentColor);
    auto at = [&](StickJoint j) { return Vec3(world * Vec4(pose[j], 1)); };
    const Vec3 right = glm::normalize(Vec3(world[0]));
    const Vec3 forward = glm::normalize(Vec3(world[2]));
    const float s = worldScale;

    auto limb = [&](StickJoint from, StickJoint to, float radius, const MaterialPtr& mat) {
        Vec3 a = at(from), b = at(to);
        Vec3 d = b - a;
        float len = glm::length(d);
        // Joints that coincide give no direction, and dividing by `len` would spoil the matrix.
        if (len < 1e-5f) return;
        Mat4 m = glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(FromUp(d / len)) *
                 glm::scale(Mat4(1.0f), Vec3(2 * radius * s, len, 2 * radius * s));
        out.AddUnculled(mat, MeshKind::LowCylinder, m);
        // The ball at the far end rounds the joint where the next limb starts.
        out.AddUnculled(mat, MeshKind::LowSphere, Ball(b, 2 * radius * s));
    };

    if (blobShadow) {
        // Just above a pavement's top, so it shows on kerbs and roads alike.
        Vec3 foot = Vec3(object[3]) + Vec3(0, 0.18f, 0);
        // The shadow lies flat in the world, however the figure leans. Its z side follows the
        // facing, so an animal's is longer (1.5) than wide (1.1).
        const float w = (biped ? 0.9f : 1.1f) * s, l = (biped ? 0.9f : 1.5f) * s;
        out.AddUnculled(ShadowMaterial(), MeshKind::LowSphere, Frame(foot, Vec3(0, 1, 0), right, {w, 0.02f, l}));
    }

    const Vec3 neck = at(StickJoint::Neck), pelvis = at(StickJoint::Pelvis), head = at(StickJoint::Head);
    if (biped) {
        // Used as the right hint for torso and hips, so they twist with the shoulders and not with
        // the object's own axes.
        const Vec3 shoulders = at(StickJoint::RightShoulder) - at(StickJoint::LeftShoulder);
        const Vec3 spine = neck - pelvis;
        // A capsule is 2 high at scale 1, so 0.42 of the spine makes it 0.84 long. Centred at
        // 0.52, it runs from 10% to 94% of the way from pelvis to neck.
        const float spineLen = glm::length(spine);
        // Torso: a rounded box wider at the shoulders than deep; hips in the trousers' colour.
        out.AddUnculled(bodyMat, MeshKind::LowCapsule,
                        Frame(pelvis + spine * 0.52f, spine, shoulders, {0.4f * s, spineLen * 0.42f, 0.24f * s}));
        out.AddUnculled(legsMat, MeshKind::Box, Frame(pelvis, spine, shoulders, {0.34f * s, 0.18f * s, 0.22f * s}));
        limb(StickJoint::LeftHip, StickJoint::LeftKnee, 0.075f, legsMat);
        limb(StickJoint::LeftKnee, StickJoint::LeftFoot, 0.062f, legsMat);
        limb(StickJoint::RightHip, StickJoint::RightKnee, 0.075f, legsMat);
        limb(StickJoint::RightKnee, StickJoint::RightFoot, 0.062f, legsMat);
        // Shoes take the object's axes, not the shin's, so they do not tip with the leg. Shifted
        // 0.06 forward and 0.24 long, they reach 0.06 behind the foot joint and 0.18 ahead.
        for (StickJoint shoe : {StickJoint::LeftFoot, StickJoint::RightFoot})
            out.AddUnculled(
                Material::Flat({0.08f, 0.07f, 0.07f, 1}), MeshKind::Box,
                Frame(at(shoe) + forward * 0.06f * s, Vec3(world[1]), right, {0.11f * s, 0.08f * s, 0.24f * s}));
        limb(StickJoint::Neck, StickJoint::LeftShoulder, 0.06f, bodyMat);
        limb(StickJoint::LeftShoulder, StickJoint::LeftElbow, 0.055f, bodyMat);
        limb(StickJoint::LeftElbow, StickJoint::LeftHand, 0.045f, bodyMat);
        limb(StickJoint::Neck, StickJoint::RightShoulder, 0.06f, bodyMat);
        limb(StickJoint::RightShoulder, StickJoint::RightElbow, 0.055f, bodyMat);
        limb(StickJoint::RightElbow, StickJoint::RightHand, 0.045f, bodyMat);
        // At 0.1 the hand is a little wider than the 0.09 ball that the forearm left there in the
        // body material, and so covers it.
        out.AddUnculled(headMat, MeshKind::LowSphere, Ball(at(StickJoint::LeftHand), 0.1f * s));
        out.AddUnculled(headMat, MeshKind::LowSphere, Ball(at(StickJoint::RightHand), 0.1f * s));
        if (holdsGun) {
            const Vec3 hand = at(StickJoint::RightHand), arm = hand - at(StickJoint::RightElbow);
            // The barrel follows the forearm, or the facing when elbow and hand coincide.
            const Vec3 dir = glm::length(arm) > 1e-5f ? glm::normalize(arm) : forward;
            const MaterialPtr& steel = Material::Flat({0.05f, 0.05f, 0.06f, 1});
            out.AddUnculled(steel, MeshKind::Box,
                            Frame(hand + dir * 0.12f * s, dir, right, {0.06f * s, 0.28f * s, 0.1f * s}));
            // The grip hangs along world down, whatever the direction of the arm.
            out.AddUnculled(
                steel, MeshKind::Box,
                Frame(hand - Vec3(0, 0.06f, 0) * s, Vec3(0, 1, 0), right, {0.05f * s, 0.14f * s, 0.07f * s}));
        }
        limb(StickJoint::Neck, StickJoint::Head, 0.05f, headMat);
        const float hd = 2 * pose.headRadius * s * 1.12f;
        out.AddUnculled(headMat, MeshKind::Sphere, Ball(head, hd));
        const Vec3 up = glm::normalize(head - neck);
        // The hair is wider than the head and sits 0.2 up and 0.06 back, in head diameters. Its
        // top is at 0.2 + 0.36 = 0.56, above the skull's 0.5, while its front ends at 0.54 - 0.06
        // = 0.48, which leaves the face showing.
        if (hairMat)
            out.AddUnculled(hairMat, MeshKind::LowSphere,
                            Frame(head + up * hd * 0.2f - forward * hd * 0.06f, up, right,
                                  Vec3(hd * 1.06f, hd * 0.72f, hd * 1.08f)));
        if (accentMat)
            out.AddUnculled(accentMat, MeshKind::LowCylinder,
                            Frame(neck - up * 0.02f * s, up, right, {0.24f * s, 0.08f * s, 0.2f * s}));
        return;
    }

    // A four-legged animal: body along the spine, legs, neck and head.
    const Vec3 spine = neck - pelvis;
    const float spineLen = glm::length(spine);
    // Twice 0.62 makes the body 1.24 spines long, so its round ends pass the neck and pelvis by
    // 0.12 of the spine each.
    out.AddUnculled(bodyMat, MeshKind::LowCapsule,
                    Frame((neck + pelvis) * 0.5f, spine, right, {0.27f * s, spineLen * 0.62f, 0.3f * s}));
    for (StickJoint hip :
         {StickJoint::LeftShoulder, StickJoint::RightShoulder, StickJoint::LeftHip, StickJoint::RightHip}) {
        // Relies on the order of StickJoint: the two values after each shoulder or hip must be the
        // middle and end joints of that leg. Reordering the enum would join the wrong points.
        const auto knee = StickJoint(int(hip) + 1), foot = StickJoint(int(hip) + 2);
        limb(hip, knee, 0.05f, bodyMat);
        limb(knee, foot, 0.04f, bodyMat);
        out.AddUnculled(headMat, MeshKind::LowSphere, Ball(at(foot), 0.1f * s));
    }
    limb(StickJoint::Pelvis, StickJoint::TailTip, 0.03f, bodyMat);
    limb(StickJoint::Neck, StickJoint::Head, 0.075f, bodyMat);
    const float hd = 2 * pose.headRadius * s * 1.1f;
    // Unit length while the scale is uniform, since `s` is the largest of the three scales.
    const Vec3 up = Vec3(world[1]) / s;
    out.AddUnculled(bodyMat, MeshKind::LowSphere, Ball(head, hd));
    out.AddUnculled(
        headMat, MeshKind::Box,
        Frame(head + forward * hd * 0.55f - up * hd * 0.15f, up, right, {hd * 0.5f, hd * 0.42f, hd * 0.7f}));
    // The muzzle's front is at 0.55 + 0.35 = 0.9 head diameters; a nose centred at 0.92 with
    // radius 0.1 sticks out of it.
    out.AddUnculled(Material::Flat({0.05f, 0.05f, 0.05f, 1}), MeshKind::LowSphere,
                    Ball(head + forward * hd * 0.92f - up * hd * 0.05f, hd * 0.2f));
    // An ear centred 0.5 up and 0.42 tall runs from 0.29 to 0.71, so its foot is sunk in the head
    // and leaves no gap.
    for (float side : {-1.0f, 1.0f})
        out.AddUnculled(headMat, MeshKind::Box,
                        Frame(head + up * hd * 0.5f + right * side * hd * 0.28f - forward * hd * 0.1f, up, right,
                              {hd * 0.18f, hd * 0.42f, hd * 0.12f}));
    if (accentMat) {
        // The band sits 35% of the way up the neck and is square to it, so it tilts as the head
        // moves.
        const Vec3 n = head - neck;
        out.AddUnculled(accentMat, MeshKind::LowCylinder,
                        Frame(neck + n * 0.35f, n, right, {0.2f * s, 0.06f * s, 0.2f * s}));
    }
}

}  // namespace k9
