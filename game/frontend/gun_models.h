#pragma once
// The five guns as models built from boxes and cylinders, drawn with the
// shared gun materials (slot 0 the gun's first material, slot 1 its second or
// the first again, slot 2 the plain metal, slot 3 black polymer). The muzzle
// points along +x and the grip hangs down -y; a pistol is about one unit long,
// a long gun about two.
#include <string>

#include "engine/core/core.h"

namespace game::frontend {

// How a gun sits in the officer's hand: where the palm holds it and where its
// muzzle is (model units), and how big it is drawn in the hand.
// A long gun's fore-end, where the other hand holds it, is `support`; a pistol has none (y below -1).
struct GunHold {
    k9::Vec3 grip, muzzle;
    float handScale;
    k9::Vec3 support{0, -9, 0};
};
GunHold GunHoldOf(int gun);

k9::GameObject* BuildGunModel(k9::GameObject* parent, int gun, std::string name);

}  // namespace game::frontend
