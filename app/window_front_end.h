#pragma once
// The windowed front end: the game in an SDL window with OpenGL, sound and
// input. The headless front end stays in game_app.cpp.
#include <functional>
#include <string>

#include "app/options.h"

namespace k9 {
class Engine;
}

namespace app {

// Whether a window can be shown here: a display, or SDL_VIDEODRIVER set (offscreen
// rendering counts). When not, `why` holds one line telling how to run instead.
bool DisplayAvailable(std::string* why);

// Runs the frame loop in a window until quit or --frames N, writing --screenshot PATH
// from the last frame before exit. The engine's first scene must be started.
// Returns the process exit code. `finished` ends the run early (a staged screen is ready).
int RunWindowed(k9::Engine& engine, const Options& options, const std::function<bool()>& finished = {});

}  // namespace app
