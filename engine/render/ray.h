#pragma once
// A half-line in world space, as cameras give them for a screen point.
#include "engine/core/math.h"

namespace k9 {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace k9
