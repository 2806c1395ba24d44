#include "kits/fps/weapon.h"

namespace k9::kits {

void Weapon::CastPellet(const Vec3&, const Vec3&) {}
void Weapon::HitObject(const RaycastHit&, const Vec3&, bool) {}

}  // namespace k9::kits
