#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/platform/png_writer.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace k9::platform {

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::Open(const PlatformConfig& config, std::string* error) {
    // Android's back key then reaches the game as AC_BACK instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!window_.Open(config.window, error)) return false;
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(error)) {
        Close();
        return false;
    }
    pump_ = std::make_unique<SdlEventPump>(&window_);
    ApplySize();
    RenderSystem::Get().SetRenderer(renderer_.get());

    if (config.audio) {
        std::string why;
        if (audio_.Open(&why)) AudioSystem::Get().SetBackend(&audio_);
        else Log::Warning("No sound: {}", why);
    }
    return true;
}

void SdlPlatform::Close() {
    if (audio_.isOpen()) {
        if (&AudioSystem::Get().backend() == &audio_) AudioSystem::Get().SetBackend(nullptr);
        audio_.Close();
    }
    if (renderer_) {
        if (&RenderSystem::Get().renderer() == renderer_.get()) RenderSystem::Get().SetRenderer(nullptr);
        renderer_.reset();  // while the context still lives
    }
    pump_.reset();
    window_.Close();
}

void SdlPlatform::ApplySize() {
    int w = window_.drawableWidth(), h = window_.drawableHeight();
    Screen::SetSize(w, h);
    Camera::SetViewportSize(w, h);
    if (renderer_) renderer_->SetFramebufferSize(w, h);
}

bool SdlPlatform::PumpEvents() {
    if (!pump_) return true;
    PumpResult r = pump_->Pump();
    if (r.toggleFullscreen) {
        window_.ToggleFullscreen();
        r.resized = true;
    }
    if (r.resized) ApplySize();
    return r.quit;
}

// The frame's own time is from the end of the last swap to the start of this
// one: a wait for the display is not drawing.
void SdlPlatform::Present() {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (renderer_ && lastSwapEnd_ != 0)
        renderer_->NoteFrameTime(double(now - lastSwapEnd_) * 1000.0 / double(SDL_GetPerformanceFrequency()));
    window_.Swap();
    lastSwapEnd_ = SDL_GetPerformanceCounter();
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = window_.ReadPixels(&w, &h);
    if (!WritePng(path, w, h, pixels)) return false;
    Log::Info("Screenshot {}x{} written to {}", w, h, path);
    return true;
}

}  // namespace k9::platform
