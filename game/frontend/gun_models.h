#pragma once
// The five guns as models built from boxes and cylinders, drawn with the
// shared gun materials (slot 0 the gun's first material, slot 1 its second or
// the first again, slot 2 the plain metal). The muzzle points along +x and the
// grip hangs down -y; a model is about one unit long for a pistol.
#include <string>

#include "engine/core/core.h"

namespace game::frontend {

k9::GameObject* BuildGunModel(k9::GameObject* parent, int gun, std::string name);

}  // namespace game::frontend
