#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace k9 {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Transform::LocalToWorld() const {
    Transform* p = parent();
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? Vec3(p->LocalToWorld() * Vec4(localPosition, 1)) : localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    Transform* p = parent();
    localPosition = p ? Vec3(p->WorldToLocal() * Vec4(world, 1)) : world;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    SetPosition(point + q * (position() - point));
    SetRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

}  // namespace k9
