/*
 * Passes each frame's riding commands to the bike while it is active.
 */
#include "kits/bmx/bike_control_hub.h"

namespace k9::kits {

void BikeControlHub::Update() {
    commands_ = ReadRidingCommands();
    if (Bike* b = bike.get(); b && b->isActiveAndEnabled()) b->SetControls(commands_);
}

}  // namespace k9::kits
