#pragma once
// The window's frame loop. On the desktop it simply loops; in the browser the
// page's animation frames call the frame instead and RunFrameLoop never
// returns, so the caller's locals stay alive for the page's lifetime.
#include <functional>

namespace k9::platform {

// Calls frame until it returns false; the frame jobs of a build without threads run before each.
void RunFrameLoop(std::function<bool()> frame);

}  // namespace k9::platform
