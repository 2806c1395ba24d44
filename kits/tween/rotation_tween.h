#pragma once
// Spins its object about a local axis at a steady rate while enabled (wheels).
#include "engine/core/core.h"

namespace k9::kits {

class RotationTween : public Component {
public:
    Vec3 axis{1, 0, 0};               // local axis
    float degreesPerSecond = 360.0f;  // negative spins the other way

    void Update() override;
};

}  // namespace k9::kits
