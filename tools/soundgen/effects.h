#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/dsp.h"

namespace soundgen {

struct Effect {
    std::string name;  // the file's name without ".ogg"
    Buffer samples;
};

std::vector<Effect> Effects();
// Three tracks: "music_menu", "music_ride", "music_fight".
std::vector<Effect> Music();

}  // namespace soundgen
