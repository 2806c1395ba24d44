/*
 * Sets up cameras that circle a model, starting from where the camera already stands. PoseOf turns
 * that place into distance, yaw and pitch, the inverse of how OrbitStep places a camera, and a new
 * pivot object becomes the target. The touch area feeds OrbitMovement, while SwipeRotateCam reads
 * the pointer itself.
 */
#include "game/world/preview_orbit.h"

#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/world/fixed_touch_field.h"
#include "game/world/orbit_movement.h"
#include "game/world/swipe_rotate_cam.h"

namespace game::world {

namespace {

struct Pose {
    float distance, yaw, pitch;
};

k9::GameObject* Pivot(k9::Scene& scene, const k9::Vec3& at) {
    k9::GameObject* pivot = scene.CreateObject("PreviewPivot");
    pivot->transform.localPosition = at;
    return pivot;
}

// The orbit angles that put the camera where it stands, looking at the pivot.
Pose PoseOf(const k9::GameObject& camera, const k9::Vec3& lookPoint) {
    k9::Vec3 back = camera.transform.position() - lookPoint;
    float distance = glm::length(back);
    // A camera on the pivot has no direction to divide out, so distance 1 and level angles stand
    // in.
    if (distance < 1e-3f) return {1, 0, 0};
    k9::Vec3 view = -back / distance;
    // A camera 3 above and 4 behind (negative z) is 5 away with view (0, -0.6, 0.8): yaw 0, pitch
    // about 36.9, positive looking down.
    float yaw = std::atan2(view.x, view.z) * k9::kRad2Deg;
    float pitch = std::asin(std::clamp(-view.y, -1.0f, 1.0f)) * k9::kRad2Deg;
    return {distance, yaw, pitch};
}

}  // namespace

OrbitMovement* AddPreviewOrbit(k9::Scene& scene, k9::GameObject* camera, const k9::Vec3& lookPoint) {
    Pose pose = PoseOf(*camera, lookPoint);
    // OrbitMovement::Start reads its angles from the transform, so the rotation is set here.
    camera->transform.SetRotation(k9::QuatFromEuler({pose.pitch, pose.yaw, 0}));
    auto* orbit = camera->AddComponent<OrbitMovement>();
    orbit->target = Pivot(scene, lookPoint);
    orbit->distance = pose.distance;
    // A preview is looked at from around it, never from underneath.
    orbit->yMinLimit = -5;
    orbit->yMaxLimit = 60;
    orbit->xSpeed = orbit->ySpeed = 12;
    return orbit;
}

SwipeRotateCam* AddSwipePreview(k9::Scene& scene, k9::GameObject* camera, const k9::Vec3& lookPoint) {
    Pose pose = PoseOf(*camera, lookPoint);
    auto* swipe = camera->AddComponent<SwipeRotateCam>();
    swipe->Target = Pivot(scene, lookPoint);
    swipe->distance = pose.distance;
    // SwipeRotateCam has no Start to read the transform, so it is handed its angles.
    swipe->rotationYAxis = pose.yaw;
    swipe->rotationXAxis = pose.pitch;
    swipe->yMinLimit = -5;
    swipe->yMaxLimit = 60;
    return swipe;
}

FixedTouchField* AddOrbitTouchArea(k9::GameObject* panel) {
    k9::GameObject* area = panel->CreateChild("OrbitTouchArea");
    area->AddComponent<k9::RectTransform>()->SetStretch();
    area->AddComponent<k9::Image>()->color = k9::Color::Clear();
    area->SetSiblingIndex(0);
    return area->AddComponent<FixedTouchField>();
}

}  // namespace game::world
