#pragma once
// The game's scenes in build order; the first is the one the game starts with.

namespace game {

struct StartOptions {
    int level = -1;      // --level: play this level directly
    int character = -1;  // --character
    int gun = -1;        // --gun
};

void RegisterScenes();
// Writes what the menu would have chosen, for starting a level directly.
void ApplyStartOptions(const StartOptions& options);

}  // namespace game
