#pragma once
// Builds the minimap panel under a canvas: panel "minimap" (top right) whose
// first child "MapFrame" holds the streets layer and the player arrow as its
// second child, and whose second child is the dog marker; each of those three
// carries an image.
#include <vector>

#include "engine/core/core.h"
#include "kits/minimap/minimap.h"

namespace k9::kits {

Minimap* BuildMinimap(GameObject& canvas, std::vector<StreetSegment> streets, GameObject* player, GameObject* dog);

}  // namespace k9::kits
