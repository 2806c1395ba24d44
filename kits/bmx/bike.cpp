#include "kits/bmx/bike.h"

namespace k9::kits {

void Bike::OnDisable() {
    controls_ = {};
    state_ = {};
}

void Bike::Update() {}

}  // namespace k9::kits
