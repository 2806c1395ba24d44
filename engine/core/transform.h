#pragma once
// Position, rotation and scale of a scene object, local to its parent. The
// world pose is kept once worked out; its change mark is the local pose
// itself, checked against the copy it was made from, up the parents.
#include <cstdint>

#include "engine/core/math.h"

namespace k9 {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& p, const Quat& r) {
        SetPosition(p);
        SetRotation(r);
    }
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const Vec3& deg) { localRotation = QuatFromEuler(deg); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // World position, rotation and scale composed up the parents (no shear).
    struct WorldPose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    const WorldPose& worldPose() const { return Cache().pose; }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const { return Cache().matrix; }
    // New each time the world pose changes (this or a parent moved); never 0 once read.
    uint64_t poseMark() const { return Cache().mark; }
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1)); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1)); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void TranslateLocal(const Vec3& selfDelta) { SetPosition(position() + rotation() * selfDelta); }
    // Rotates about the object's own axes by Euler degrees.
    void Rotate(const Vec3& deg) { localRotation = localRotation * QuatFromEuler(deg); }
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

private:
    struct Cached {
        // The local pose and parent the rest was worked out from.
        Vec3 position{NAN};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        const Transform* parent = nullptr;
        uint64_t parentMark = 0;
        uint64_t mark = 0;  // new each time it is worked out; 0: never
        WorldPose pose;
        Mat4 matrix{1.0f};
    };
    // The cached world pose, worked out again when this or a parent changed.
    const Cached& Cache() const;

    GameObject* owner_;
    mutable Cached cache_;
};

}  // namespace k9
