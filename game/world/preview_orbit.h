#pragma once
// Builders for the menu's preview stands: an orbit camera that circles the
// model on show, turned by a touch area laid behind a panel's buttons.
#include "engine/core/core.h"

namespace game::world {

class FixedTouchField;
class OrbitMovement;
class SwipeRotateCam;

// Puts an OrbitMovement on `camera` circling a pivot at `lookPoint`, at the
// camera's present distance and angles, so at rest it shows what it showed before.
OrbitMovement* AddPreviewOrbit(k9::Scene& scene, k9::GameObject* camera, const k9::Vec3& lookPoint);
// The same with SwipeRotateCam: a drag anywhere on the screen turns it.
SwipeRotateCam* AddSwipePreview(k9::Scene& scene, k9::GameObject* camera, const k9::Vec3& lookPoint);
// A transparent area over `panel` (behind its other children) whose drags turn the orbit camera.
FixedTouchField* AddOrbitTouchArea(k9::GameObject* panel);

}  // namespace game::world
