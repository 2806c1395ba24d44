/*
 * Stores a box as its min and max corners and derives centre, half-size and overlap tests from
 * them.
 */
#pragma once
// Axis-aligned box in world space.
#include <algorithm>

#include "engine/core/math.h"

namespace k9 {

struct Bounds {
    Vec3 min{0};
    Vec3 max{0};

    static Bounds FromCenterExtents(const Vec3& center, const Vec3& extents) {
        return {center - extents, center + extents};
    }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }

    // Points on the faces count as inside.
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Boxes that merely touch also intersect.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    // Each side moves by amount, so the size grows by twice that.
    Bounds Expanded(float amount) const { return {min - Vec3(amount), max + Vec3(amount)}; }
    // A default Bounds is a point at the origin, which would stay included.
    void Encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace k9
