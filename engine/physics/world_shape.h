#pragma once
// A collider's shape placed in the world, and the exact geometry the
// trigger pass, the casts and the movers share.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/bounds.h"

namespace k9 {

struct WorldShape {
    enum class Kind : uint8_t { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    Vec3 center{0};
    float radius = 0;      // sphere and capsule
    Vec3 p0{0}, p1{0};     // capsule segment; both equal the centre for a sphere
    glm::mat3 axes{1.0f};  // box: world directions of its local x, y, z
    Vec3 halfExtents{0};   // box

    static WorldShape Sphere(const Vec3& center, float radius);
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius);
    static WorldShape Box(const Vec3& center, const glm::mat3& axes, const Vec3& halfExtents);

    Bounds bounds() const;
    Vec3 ClosestPoint(const Vec3& p) const;
    // Whether a ball of `radius` at p overlaps the shape (radius 0: p strictly inside).
    bool OverlapsBall(const Vec3& p, float radius) const;
};

// Separation of a from b: moving a by normal * depth ends the overlap.
struct Contact {
    Vec3 normal{0, 1, 0};  // points from b toward a
    float depth = 0;
};

bool Overlaps(const WorldShape& a, const WorldShape& b);
bool Penetration(const WorldShape& a, const WorldShape& b, Contact& out);

struct SweepHit {
    float distance = 0;
    Vec3 point{0};   // on the struck shape's surface
    Vec3 normal{0};  // the struck surface's outward normal
};

// A ball of `radius` (0: a ray) travelling from origin along the unit dir; its
// first touch with the shape within maxDistance. A shape the ball already
// overlaps at its start is not reported.
bool SweepBall(const WorldShape& shape, const Vec3& origin, const Vec3& dir, float radius, float maxDistance,
               SweepHit& hit);

// Ray against the box [min, max]: entry distance within [0, maxDistance] (0 when the origin is inside).
bool RayBounds(const Vec3& origin, const Vec3& dir, const Bounds& box, float maxDistance, float& tEnter, float& tExit);

}  // namespace k9
