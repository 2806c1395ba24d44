#include "game/world/orbit_movement.h"

#include "engine/physics/rigidbody.h"
#include "game/world/fixed_touch_field.h"
#include "game/world/orbit_step.h"

namespace game::world {

namespace {
// Euler angles come back in [0, 360); a camera tilted up 10 degrees must start at -10, not 350.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
}  // namespace

void OrbitMovement::OnEnable() { instance = this; }

void OrbitMovement::Start() {
    k9::Vec3 euler = transform().eulerAngles();
    rotationYAxis = Signed(euler.y);
    rotationXAxis = Signed(euler.x);
    if (auto* body = GetComponent<k9::Rigidbody>()) body->freezeRotation = true;
}

void OrbitMovement::LateUpdate() {
    k9::GameObject* t = target.get();
    if (!t) return;
    // Without a touch area there is no drag to read; the camera only coasts.
    if (FixedTouchField* field = FixedTouchField::instance.get()) {
        velocityX += xSpeed * field->TouchDist.x * 0.02f;
        velocityY += ySpeed * field->TouchDist.y * 0.02f;
    }
    OrbitStep(transform(), t->transform.position(), {rotationYAxis, rotationXAxis, velocityX, velocityY},
              {distance, yMinLimit, yMaxLimit, smoothTime}, k9::Time::deltaTime);
}

}  // namespace game::world
