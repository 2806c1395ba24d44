/*
 * Carries the window's bounds and fullscreen flag to and from Prefs, one integer per key. Loading
 * starts from a default RememberedWindow and replaces the parts that pass their checks. Saving
 * skips a size or position that fails its check, so the values stored earlier stay.
 */
#include "app/window_memory.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace app {

using k9::Prefs;

RememberedWindow LoadRememberedWindow() {
    RememberedWindow w;
    if (Prefs::HasKey(window_keys::kWidth) || Prefs::HasKey(window_keys::kHeight)) {
        const int width = Prefs::GetInt(window_keys::kWidth), height = Prefs::GetInt(window_keys::kHeight);
        // Both sides must pass or neither is taken: 1280x100 fails on the height, so the default
        // width stays too.
        if (width >= window_keys::kMinSize && width <= window_keys::kMaxSize && height >= window_keys::kMinSize &&
            height <= window_keys::kMaxSize) {
            w.bounds.width = width;
            w.bounds.height = height;
        } else {
            k9::Log::Warning("Stored window size {}x{} is outside {}..{}; using {}x{}", width, height,
                             window_keys::kMinSize, window_keys::kMaxSize, w.bounds.width, w.bounds.height);
        }
    }
    if (Prefs::HasKey(window_keys::kX) && Prefs::HasKey(window_keys::kY)) {
        w.bounds.x = Prefs::GetInt(window_keys::kX);
        w.bounds.y = Prefs::GetInt(window_keys::kY);
    }
    w.fullscreen = Prefs::GetInt(window_keys::kFullscreen) == 1;
    return w;
}

void RememberWindow(const RememberedWindow& w) {
    if (w.bounds.width >= window_keys::kMinSize && w.bounds.height >= window_keys::kMinSize) {
        Prefs::SetInt(window_keys::kWidth, w.bounds.width);
        Prefs::SetInt(window_keys::kHeight, w.bounds.height);
    }
    // kCentred in either axis is no real coordinate, so the stored pair is left alone.
    if (w.bounds.x != k9::platform::WindowBounds::kCentred && w.bounds.y != k9::platform::WindowBounds::kCentred) {
        Prefs::SetInt(window_keys::kX, w.bounds.x);
        Prefs::SetInt(window_keys::kY, w.bounds.y);
    }
    Prefs::SetInt(window_keys::kFullscreen, w.fullscreen ? 1 : 0);
}

}  // namespace app
