#include "engine/render/stick_figure.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_view.h"

namespace k9 {

namespace {

Quat FromUp(const Vec3& dir) {
    const Vec3 up(0, 1, 0);
    float c = glm::dot(up, dir);
    if (c < -0.9999f) return glm::angleAxis(3.14159265f, Vec3(1, 0, 0));
    Vec3 axis = glm::cross(up, dir);
    // Half-angle form: no acos, stable for small angles.
    Quat q(1 + c, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

}  // namespace

const Animator* StickFigure::animator() const {
    GameObject* go = gameObject();
    return go ? go->GetComponentInParent<Animator>() : nullptr;
}

StickPose StickFigure::CurrentPose() const {
    float p = phase >= 0 ? phase : float(InstanceId() % 97) * 0.173f;
    return ComputeStickPose(animator(), Time::time, body, p);
}

MaterialPtr StickFigure::bodyMaterial() const {
    auto m = MaterialAt(0);
    return m ? m : Material::Flat(bodyColor);
}

MaterialPtr StickFigure::headMaterial() const {
    auto m = MaterialAt(1);
    return m ? m : Material::Flat(headColor);
}

void StickFigure::Collect(DrawCollector& out) const {
    Mat4 world = transform().LocalToWorld() * glm::scale(Mat4(1.0f), Vec3(scale));
    // One test for the whole figure instead of thirty.
    float size = body == StickBody::Biped ? 2.0f : 1.2f;
    float worldScale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
    if (!out.SphereVisible(Vec3(world * Vec4(0, size * 0.5f, 0, 1)), size * worldScale)) return;

    StickPose pose = CurrentPose();
    MaterialPtr bodyMat = bodyMaterial();
    MaterialPtr headMat = headMaterial();
    auto at = [&](StickJoint j) { return Vec3(world * Vec4(pose[j], 1)); };
    float r = pose.limbRadius * worldScale;

    for (const StickBone& bone : pose.bones()) {
        Vec3 a = at(bone.from), b = at(bone.to);
        Vec3 d = b - a;
        float len = glm::length(d);
        if (len < 1e-5f) continue;
        Quat q = FromUp(d / len);
        Mat4 m = glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(q) * glm::scale(Mat4(1.0f), Vec3(2 * r, len, 2 * r));
        out.AddUnculled(bodyMat, MeshKind::Cylinder, m);
    }
    for (int j = 0; j < kStickJointCount; ++j) {
        auto joint = StickJoint(j);
        if (joint == StickJoint::Head || (joint == StickJoint::TailTip && body == StickBody::Biped)) continue;
        out.AddUnculled(bodyMat, MeshKind::Sphere, glm::translate(Mat4(1.0f), at(joint)) * glm::scale(Mat4(1.0f), Vec3(2 * r)));
    }
    float head = 2 * pose.headRadius * worldScale;
    out.AddUnculled(headMat, MeshKind::Sphere, glm::translate(Mat4(1.0f), at(StickJoint::Head)) * glm::scale(Mat4(1.0f), Vec3(head)));
}

}  // namespace k9
