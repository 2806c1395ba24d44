#pragma once
// Builders of the two on-screen layouts under a canvas object. Both are laid
// out for the 1280x720 reference canvas: riding has steer left/right at the
// bottom left, pedal and brake at the bottom right; shooting has the move
// stick bottom left, the look pad over the right half, fire, reload and next
// weapon at the right edge. Scale the returned root to zero to take a layout
// out of play.
#include "engine/core/core.h"
#include "kits/touch/control_layouts.h"

namespace k9::kits {

// Root object "controls_bmx" with its RidingLayout.
RidingLayout* BuildRidingLayout(GameObject& canvas);
// Root object "controls_shooter" with its ShootingLayout.
ShootingLayout* BuildShootingLayout(GameObject& canvas);

}  // namespace k9::kits
