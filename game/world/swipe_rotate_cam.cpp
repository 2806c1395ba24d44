#include "game/world/swipe_rotate_cam.h"

#include "engine/input/input.h"
#include "game/world/orbit_step.h"

namespace game::world {

void SwipeRotateCam::Update() {
    k9::GameObject* target = Target.get();
    if (!target) return;
    if (k9::Input::GetMouseButton(0) || k9::Input::touchCount() > 0) {
        // Only yaw scales with distance: a far camera sweeps a wider arc for the same drag.
        velocityX += xSpeed * k9::Input::GetAxis("Mouse X") * distance * 0.02f;
        velocityY += ySpeed * k9::Input::GetAxis("Mouse Y") * 0.02f;
    }
    OrbitStep(transform(), target->transform.position(), {rotationYAxis, rotationXAxis, velocityX, velocityY},
              {distance, yMinLimit, yMaxLimit, smoothTime}, k9::Time::deltaTime);
}

}  // namespace game::world
