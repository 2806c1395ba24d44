/*
 * Opens the game's window together with a GL context, and holds both plus one reference to SDL's
 * video subsystem until Close. Open tries desktop GL and then ES, as far as the config allows;
 * each try is a full OpenWith, which builds window and context from nothing and tears them down
 * again on failure. The other methods work on that pair: sizes in drawable pixels, fullscreen with
 * the bounds to return to, the swap, and reading back the frame, which has to come before the
 * swap.
 */
#include "engine/platform/sdl_window.h"

#include <SDL.h>
#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/gl.h"
#include "engine/platform/gl_api.h"

namespace k9::platform {

namespace {

#if defined(__EMSCRIPTEN__)
// This outranks the config: in a browser build even GlApi::Core opens an ES context.
constexpr bool kEsOnly = true;
#else
constexpr bool kEsOnly = false;
#endif

// A variable that is set but empty counts as no request.
bool DriverWasRequested() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v && *v;
}

// Drivers SDL can settle on when there is no desktop to show a window on; a null name is not one
// of them.
bool IsFallbackDriver(const char* name) {
    return name &&
           (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0);
}

// Mesa loads its driver with the first context and unloads it with the last.
// Loading llvmpipe again for every window (each test, each resize on some
// drivers) costs time, and what it frees only at unload then reads as leaked.
void KeepGlDriversLoaded() {
#if defined(__linux__)
    // RTLD_NOLOAD loads nothing new and only finds a library already in the process; RTLD_NODELETE
    // then keeps it there until exit. Returning 0 lets the walk go on to the next library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// A title bar point inside a display, so a window remembered on a screen that is gone still shows.
bool OnSomeDisplay(int x, int y) {
    // The 32 pixel margin keeps a corner of the window in reach: on a 1920x1080 display at (0, 0),
    // x may be at most 1887 and y at most 1047. If SDL cannot count the displays the loop does not
    // run, and the window is centred.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0 && x >= r.x && y >= r.y && x < r.x + r.w - 32 && y < r.y + r.h - 32)
            return true;
    }
    return false;
}

// Pixels of the wrong length are ignored, as SDL would read past their end: a size of 32 needs
// exactly 4096 bytes. The surface borrows rgba without copying, but SDL keeps its own copy of the
// icon, so rgba need only last for this call.
void SetIcon(SDL_Window* window, int size, const std::vector<uint8_t>& rgba) {
    if (size <= 0 || rgba.size() != size_t(size) * size_t(size) * 4) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

bool DisplayAvailable(std::string* why) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Probing X11 and Wayland without either only prints noise before the fallback.
    if (!DriverWasRequested() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
#endif
    // A trial start shows which driver SDL picks. Subsystems are counted, so giving this one back
    // does not disturb a window that is already open.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // A fallback driver is accepted when it was asked for by name, as a headless run may do.
    bool ok = DriverWasRequested() || !IsFallbackDriver(driver);
    if (!ok && why) *why = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowConfig& config, std::string* error) {
    // One reference to the video subsystem for the window; Close gives it back.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    std::string coreError, esError;
    // A browser has only WebGL 2, which is OpenGL ES 3.0.
    const bool esOnly = config.api == GlApi::Gles || kEsOnly;
    if (!esOnly) {
        if (OpenWith(config, false, &coreError)) return true;
        if (config.api == GlApi::Auto) Log::Warning("No OpenGL 3.3 core context ({}); trying OpenGL ES 3.0", coreError);
    }
    // Auto gets here after desktop GL failed, Gles comes straight here, and Core stops after its
    // one try unless the build is ES only.
    if ((esOnly || config.api != GlApi::Core) && OpenWith(config, true, &esError)) return true;
    if (error) *error = coreError.empty() ? esError : esError.empty() ? coreError : coreError + "; " + esError;
    // Close does nothing without a window, so the reference has to be given back here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

bool SdlWindow::OpenWith(const WindowConfig& config, bool gles, std::string* error) {
    const char* api = gles ? "OpenGL ES 3.0 context" : "OpenGL 3.3 core context";
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        // A failed attempt loads the driver too; keep it for the next attempt (and out of leak reports).
        KeepGlDriversLoaded();
        // Clears both pointers too, so the next attempt starts from nothing.
        DestroyWindow();
        return false;
    };
    // Attributes apply to windows made after they are set, and they persist; the reset keeps a
    // failed attempt's values out of this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // Both coordinates must be given and lie on a display; otherwise both are centred, never just
    // one.
    if (config.x != WindowBounds::kCentred && config.y != WindowBounds::kCentred && OnSomeDisplay(config.x, config.y)) {
        x = config.x;
        y = config.y;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, config.width, config.height, flags);
    if (!window_) return fail(std::string("window: ") + SDL_GetError());
    SetIcon(window_, config.iconSize, config.iconRgba);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(std::string(api) + ": " + SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    KeepGlDriversLoaded();
    // Drivers may hand back another API or an older version than asked for.
    if (GlIsEs() != gles || GlVersion() < (gles ? 30 : 33))
        return fail(std::string(api) + ": the driver gave " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    gles_ = gles;
    // Adaptive vsync first; plain vsync where the driver lacks it.
    vsync_ = false;
    // The second call runs only if the first is refused; if both are, vsync_ stays false.
    if (config.vsync) vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    Log::Info("Window {}x{} on {}: {} ({})", config.width, config.height, SDL_GetCurrentVideoDriver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Must be cleared before windowedBounds, which in fullscreen returns the stored bounds instead
    // of asking the window. Going fullscreen comes last, so there is a windowed size to return to.
    fullscreen_ = false;
    beforeFullscreen_ = windowedBounds();
    if (config.fullscreen) ToggleFullscreen();
    return true;
}

// The context goes before the window it was made for. The video reference is left to the callers,
// since Open may still try again.
void SdlWindow::DestroyWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

WindowBounds SdlWindow::windowedBounds() const {
    if (!window_ || fullscreen_) return beforeFullscreen_;
    WindowBounds b;
    SDL_GetWindowPosition(window_, &b.x, &b.y);
    SDL_GetWindowSize(window_, &b.width, &b.height);
    return b;
}

// The early return means that a second call, such as the destructor's after an explicit Close,
// does not give the video reference back twice.
void SdlWindow::Close() {
    if (!window_) return;
    DestroyWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    // Taken before the flag flips, while the window still has its own position and size.
    if (!fullscreen_) beforeFullscreen_ = windowedBounds();
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// Pixels, not window points: on a high-density display this can be larger than the width asked
// for. It is 0 without a window.
int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Needs the window's context to be current, and must run before Swap, after which the back
// buffer's contents are undefined. Without a window the result is empty and both sizes are 0.
std::vector<uint8_t> SdlWindow::ReadPixels(int* width, int* height) const {
    int w = drawableWidth(), h = drawableHeight();
    std::vector<uint8_t> bottomUp(size_t(w) * size_t(h) * 4);
    if (w > 0 && h > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Rows must follow each other without padding to match the buffer: under an alignment of
        // 8, a row 3 pixels wide would take 16 bytes instead of 12.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    }
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = size_t(w) * 4;
    // GL delivers the bottom row first, while PNG wants the top one; with h = 3, row 0 is copied
    // from row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(topDown.data() + size_t(y) * row, bottomUp.data() + size_t(h - 1 - y) * row, row);
    // The window is opaque whatever blending left in the alpha channel.
    for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    if (width) *width = w;
    if (height) *height = h;
    return topDown;
}

}  // namespace k9::platform
