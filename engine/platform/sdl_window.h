#pragma once
// The game window with its OpenGL 3.3 core context, or OpenGL ES 3.0 where a
// core context cannot be had (phones, browsers) or --gles asks for it. Under
// SDL_VIDEODRIVER=offscreen the same code renders into Mesa's software
// driver, which is how tests and CI see frames.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace k9::platform {

// Where the window sits and how big it is when not fullscreen, in screen points.
struct WindowBounds {
    static constexpr int kCentred = -1000000;
    int x = kCentred, y = kCentred;
    int width = 1280, height = 720;
};

enum class GlApi {
    Auto,  // 3.3 core, else ES 3.0
    Core,  // 3.3 core only
    Gles,  // ES 3.0 only
};

struct WindowConfig {
    std::string title = "K9 Patrol";
    int width = 1280;
    int height = 720;
    // Kept only when the window would show on a display; else it is centred.
    int x = WindowBounds::kCentred, y = WindowBounds::kCentred;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = true;
    bool resizable = true;
    // RGBA rows, top row first; empty for the system's default icon.
    int iconSize = 0;
    std::vector<uint8_t> iconRgba;
    GlApi api = GlApi::Auto;
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Creates the window and makes its context current; on failure returns false with the reason.
    bool Open(const WindowConfig& config, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // The size and place the window has, or had before it went fullscreen.
    WindowBounds windowedBounds() const;
    void Swap();

    // Size of the framebuffer in pixels (differs from the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    bool vsyncOn() const { return vsync_; }
    // True when the context is OpenGL ES.
    bool gles() const { return gles_; }
    SDL_Window* handle() const { return window_; }

    // The back buffer as RGBA rows, top row first (PNG order).
    std::vector<uint8_t> ReadPixels(int* width, int* height) const;

private:
    bool OpenWith(const WindowConfig& config, bool gles, std::string* error);
    void DestroyWindow();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    WindowBounds beforeFullscreen_;
    bool gles_ = false;
};

// Initialises SDL's video subsystem and reports whether a window could be
// shown: a real display, or an explicitly requested driver such as
// SDL_VIDEODRIVER=offscreen. SDL quietly falls back to its offscreen driver
// when nothing else works; that only counts when asked for.
bool DisplayAvailable(std::string* why);

}  // namespace k9::platform
