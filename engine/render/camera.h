#pragma once
// A view into the world. The camera looks along its object's +z with +y up.
// Screen points are in pixels with the origin at the bottom-left.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace k9 {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // With several cameras and none tagged "MainCamera", the highest depth is main.
    float depth = 0;

    // The enabled camera tagged "MainCamera", else the first enabled one with the highest depth.
    static Camera* main();
    static const std::vector<Camera*>& allCameras() { return enabled_; }

    // Size of the drawable area; the platform sets it when the window changes.
    static void SetViewportSize(int width, int height);
    static int viewportWidth() { return viewportWidth_; }
    static int viewportHeight() { return viewportHeight_; }
    float aspect() const { return float(viewportWidth_) / float(viewportHeight_); }

    // World to view space, OpenGL convention (the view looks down -z).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // x, y in pixels; z = distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // x, y in 0..1 across the view.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // z of the point = distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the camera through the pixel; z is ignored.
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    static inline std::vector<Camera*> enabled_;
    static inline int viewportWidth_ = 1280;
    static inline int viewportHeight_ = 720;
};

}  // namespace k9
