/*
 * Resets the shared kill count, which as a static outlives any one component.
 */
#include "game/combat/drug_dealers.h"

namespace game {

void DrugDealers::Start() { killed = 0; }

}  // namespace game
