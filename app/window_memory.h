#pragma once
// The window's size, place and fullscreen state, kept in the settings store
// across runs. A stored value that makes no sense (a hand-edited store) is
// logged and the default used.
#include "engine/platform/sdl_window.h"

namespace app::window_keys {

inline constexpr const char* kWidth = "WindowWidth";
inline constexpr const char* kHeight = "WindowHeight";
inline constexpr const char* kX = "WindowX";
inline constexpr const char* kY = "WindowY";
inline constexpr const char* kFullscreen = "WindowFullscreen";

inline constexpr int kMinSize = 320;
inline constexpr int kMaxSize = 16384;

}  // namespace app::window_keys

namespace app {

struct RememberedWindow {
    k9::platform::WindowBounds bounds;
    bool fullscreen = false;
};

RememberedWindow LoadRememberedWindow();
void RememberWindow(const RememberedWindow& window);

}  // namespace app
