/*
 * Finds the main camera and converts points between world, viewport and pixel space. World points
 * pass through the view and projection matrices, then scale by the static viewport size; the way
 * back unprojects a pixel into a ray. Enabling and disabling maintain the static list that main()
 * searches.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace k9 {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : enabled_)
        if (c->gameObject()->tag == "MainCamera") return c;
    for (Camera* c : enabled_)
        if (!best || c->depth > best->depth) best = c;
    return best;
}

void Camera::SetViewportSize(int width, int height) {
    // At least one pixel each way, so a window of size 0 cannot make aspect() divide by zero.
    viewportWidth_ = std::max(1, width);
    viewportHeight_ = std::max(1, height);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +z; GL's view space looks along -z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix() const {
    float n = std::max(1e-4f, nearClipPlane);
    // Far must stay beyond near or the projection divides by zero: near 1 and far 1 give far
    // 1.001.
    float f = std::max(n * 1.001f, farClipPlane);
    return glm::perspective(fieldOfView * kDeg2Rad, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix() * view;
    // A point level with the eye has w = 0, which must not be divided by.
    float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * float(viewportWidth_), v.y * float(viewportHeight_), v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Ray r = ScreenPointToRay(screen);
    // The ray's length along the view axis per unit of travel.
    float along = glm::dot(r.direction, transform().forward());
    // For a ray 60 degrees off the axis, along is 0.5, so depth 10 needs 20 units of travel.
    return r.GetPoint(along > 1e-6f ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    Vec2 ndc(screen.x / float(viewportWidth_) * 2 - 1, screen.y / float(viewportHeight_) * 2 - 1);
    Mat4 inv = glm::inverse(ViewProjectionMatrix());
    Vec4 nearPoint = inv * Vec4(ndc, -1, 1);
    Vec4 farPoint = inv * Vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    Vec3 origin = transform().position();
    return {origin, glm::normalize(b - a)};
}

void Camera::OnEnable() {
    RenderSystem::Get();
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Camera::OnDisable() { std::erase(enabled_, this); }

// Covers destruction while still enabled, which would leave a dangling pointer in the list.
Camera::~Camera() { std::erase(enabled_, this); }

}  // namespace k9
