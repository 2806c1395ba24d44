#pragma once
// A prop that shots wear down (bottles, crates) on the ordinary layers; when its
// points run out it breaks: its object is switched off.
#include "engine/core/core.h"

namespace k9::kits {

class DestructibleProp : public Component {
public:
    float hitPoints = 30;
    void ApplyDamage(float amount);
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace k9::kits
