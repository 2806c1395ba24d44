#pragma once
// Builders of the bicycle kit's scene objects.
#include <vector>

#include "engine/core/core.h"
#include "kits/bmx/bike.h"
#include "kits/bmx/bike_control_hub.h"
#include "kits/bmx/riding_camera.h"

namespace k9 {
class Camera;
class MeshRenderer;
}  // namespace k9

namespace k9::kits {

struct BikeRig {
    GameObject* root = nullptr;  // "bicycle": move and turn this one
    Bike* bike = nullptr;
    GameObject* collider = nullptr;   // "collider_01": the box level triggers see
    GameObject* leanPivot = nullptr;  // frame + rider, leans
    GameObject* body = nullptr;       // frame renderer: material slots 0..2 (slot 2 = paint)
    GameObject* wheel1 = nullptr;     // front wheel renderer: slots 0..1 (slot 1 = rim)
    GameObject* wheel2 = nullptr;     // rear wheel
    GameObject* rider = nullptr;      // the stickman on the saddle
    // One camera target per character (the three riders sit alike, so they share
    // one pose; levels may move them).
    std::vector<GameObject*> cameraTargets;
};

// The bike at a pose, with its collider "collider_01", lean pivot, frame,
// wheels (with their material slots) and rider.
BikeRig BuildBike(Scene& scene, const Vec3& position = Vec3(0), float yawDegrees = 0, int characterCount = 3);

// The object "gameScenario" with the control hub wired to the bike.
BikeControlHub* BuildControlHub(Scene& scene, Bike* bike);

struct RidingCameraRig {
    GameObject* root = nullptr;  // "RidingCamera"
    Camera* camera = nullptr;
    RidingCamera* follow = nullptr;
};

// The riding camera with its per-character target list.
RidingCameraRig BuildRidingCamera(Scene& scene, const std::vector<GameObject*>& cameraTargets);

}  // namespace k9::kits
