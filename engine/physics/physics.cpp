/*
 * Forwards scene queries to the single PhysicsWorld, which re-reads newly registered colliders
 * before answering, and returns the results by value or through hit.
 */
#include "engine/physics/physics.h"

namespace k9 {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    // Radius 0 makes the swept ball a ray; on a miss, a near-zero direction or a negative
    // maxDistance, hit is left unwritten.
    return PhysicsWorld::Get().Raycast(origin, direction, 0.0f, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, 0.0f, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    // Hits at equal distance come in collider slot order.
    PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggers triggers) {
    // A negative radius returns false.
    return PhysicsWorld::Get().Raycast(origin, direction, radius, maxDistance, layerMask, triggers, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers, false, out);
    return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    // Passing true stops collecting after the first overlap, so out holds at most one collider.
    PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers, true, out);
    return !out.empty();
}

Vec3 Physics::MoveAndSlide(const Collider* self, const Vec3& start, float radius, float height, const Vec3& delta,
                           uint32_t layerMask) {
    // Height 2 with radius 0.5 gives a core segment reaching 0.5 above and below start.
    return PhysicsWorld::Get().MoveAndSlide(self, start, radius, height, delta, layerMask);
}

// Exits caused by a changed trigger flag are queued here and delivered at the next PhysicsUpdate.
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace k9
