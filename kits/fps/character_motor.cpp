/*
 * Two stateless helpers over the physics queries: one moves a body across the ground plane, the
 * other walks the hits along a segment and skips those that don't count as cover.
 */
#include "kits/fps/character_motor.h"

#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

namespace k9::kits {

namespace {
constexpr float kStepHeight = 0.3f;  // the capsule rides this far above the feet
}  // namespace

Vec3 MoveCharacter(GameObject& body, const Vec3& delta, float radius) {
    const Collider* self = body.GetComponent<Collider>();
    Vec3 feet = body.transform.position();
    float height = 1.8f - kStepHeight;
    // The capsule spans 0.3 to 1.8 m above the feet, 1.5 m high with its centre at 1.05, so a kerb
    // below 0.3 m doesn't stop the walk.
    Vec3 centre = feet + Vec3(0, kStepHeight + height * 0.5f, 0);
    Vec3 flat(delta.x, 0, delta.z);
    Vec3 end = Physics::MoveAndSlide(self, centre, radius, height, flat, layers::kMoverBlockers);
    Vec3 moved = end - centre;
    // Any height gained while sliding is dropped.
    moved.y = 0;
    body.transform.SetPosition(feet + moved);
    return moved;
}

bool LineOfSight(const Vec3& from, const Vec3& to, const GameObject* self, const GameObject* target) {
    Vec3 d = to - from;
    float len = glm::length(d);
    // Also keeps the division by len below from dividing by zero.
    if (len < 1e-4f) return true;
    for (const RaycastHit& h : Physics::RaycastAll(from, d / len, len, kAllLayers, QueryTriggers::Ignore)) {
        const GameObject* g = h.gameObject;
        if (!g) continue;
        if ((self && (g == self || g->IsChildOf(self))) || (target && (g == target || g->IsChildOf(target)))) continue;
        if (g->layer == layers::kCharacters) continue;  // other characters' limbs don't hide the player
        return false;
    }
    return true;
}

}  // namespace k9::kits
