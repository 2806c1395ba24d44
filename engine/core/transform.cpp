/*
 * Works out world poses on demand and keeps them until the local pose or a parent changes. Cache
 * climbs to the root first, so each level is checked against a parent that is already up to date.
 * World setters convert into the parent's space and store only local values. Const getters may
 * write the cache without a lock, so threads must not share a tree whose poses may be stale.
 */
#include "engine/core/transform.h"

#include <atomic>

#include "engine/core/game_object.h"

namespace k9 {

namespace {
// Scenes may be built on the loader's thread, so marks are handed out atomically.
std::atomic<uint64_t> nextMark{1};
}  // namespace

const Transform::Cached& Transform::Cache() const {
    const Transform* p = parent();
    const Cached* up = p ? &p->Cache() : nullptr;
    const uint64_t upMark = up ? up->mark : 0;
    Cached& c = cache_;
    // The local fields are public and can be written directly, so they are compared by value. A
    // parent worked out again has a new mark, which fails this test and carries the change down
    // the tree.
    if (c.mark != 0 && c.parent == p && c.parentMark == upMark && c.position == localPosition &&
        c.rotation == localRotation && c.scale == localScale)
        return c;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = p;
    c.parentMark = upMark;
    c.mark = nextMark.fetch_add(1, std::memory_order_relaxed);
    const Mat4 local = LocalMatrix();
    if (up) {
        const WorldPose& u = up->pose;
        // A parent at x 10 with scale 2 puts a child at local x 3 at 16. Scales multiply per axis
        // here, while the matrix below keeps the shear of an unevenly scaled, rotated parent.
        c.pose = {u.position + u.rotation * (u.scale * localPosition), u.rotation * localRotation,
                  u.scale * localScale};
        c.matrix = up->matrix * local;
    } else {
        c.pose = {localPosition, localRotation, localScale};
        c.matrix = local;
    }
    return c;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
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
    return p ? p->worldPose().rotation * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    // World is parent times local, so the parent is undone from the left: yaw 90 under a parent at
    // yaw 30 stores 60.
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->worldPose().scale * localScale : localScale;
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
    // The offset from the point is turned, so the distance to it stays the same.
    SetPosition(point + q * (position() - point));
    SetRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - position();
    // A target at the object's own position gives no direction; the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, up));
}

}  // namespace k9
