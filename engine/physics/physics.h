#pragma once
// Scene queries and movers. Casts see colliders where they stood at the last
// physics step; colliders switched on since are seen where they are now. A
// script that moves objects and casts against them in the same frame calls
// SyncTransforms first.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace k9 {

class GameObject;
class Transform;

// Whether trigger colliders stop a query. The weapon rules look at whether
// the struck collider is a trigger, so they are included unless asked.
enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static inline Vec3 gravity{0, -9.81f, 0};

    // Colliders that contain the origin are not struck from inside.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Include);
    // A ball swept along the ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Include);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Include);
    static bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Include);

    // Moves an upright capsule (centre `start`, end-to-end `height`; a ball when
    // height <= 2 * radius) by delta through the solid colliders on layerMask,
    // sliding along what it meets; returns where it ends. `self` and the
    // colliders below its object or on its rigid body are not obstacles.
    static Vec3 MoveAndSlide(const Collider* self, const Vec3& start, float radius, float height, const Vec3& delta,
                             uint32_t layerMask = kAllLayers);

    // Re-reads every collider's pose now instead of at the next step.
    static void SyncTransforms();
};

}  // namespace k9
