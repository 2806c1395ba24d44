#include "kits/fps/character_motor.h"

namespace k9::kits {

Vec3 MoveCharacter(GameObject& body, const Vec3& delta, float /*radius*/) {
    body.transform.Translate(delta);
    return delta;
}

bool LineOfSight(const Vec3&, const Vec3&, const GameObject*, const GameObject*) { return true; }

}  // namespace k9::kits
