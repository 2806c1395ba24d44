#pragma once
// How each of the three riders looks: uniform, sleeves and helmet colours,
// the bike's accent and rims, the dog, and which outfit pieces they wear. The
// garage shows these and the gameplay scene dresses its rider, bike and dog
// from the same table, so what the player bought is what rides.
#include "engine/core/math.h"

namespace game {

struct RiderLook {
    const char* name;
    k9::Color uniform;
    k9::Color shirt;
    k9::Color helmet;
    k9::Color bikeAccent;
    k9::Color bikeRim;
    k9::Color dogCoat;
    k9::Color dogMarks;
    const char* dogName;
    bool wearsHelmet;  // the others wear tie, belt and hat
};

// Patrol blue, night black, ranger khaki.
const RiderLook& RiderLookOf(int character);

}  // namespace game
