#include "engine/platform/sdl_platform.h"

#include "engine/input/input.h"

#include <SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/platform/png_writer.h"
#include "engine/platform/text_measure.h"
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
    // Layout measures text with the font it is drawn in.
    SetTextMeasure(MakeGlyphTextMeasure(renderer_->fonts()));

    if (config.audio && config.audioAfterFirstFrame && config.recordAudio.empty()) audioPending_ = true;
    else if (config.audio || !config.recordAudio.empty()) OpenAudio(config.recordAudio);
    return true;
}

void SdlPlatform::OpenAudio(const std::string& recordTo) {
    audioPending_ = false;
    std::string why;
    bool open = audio_.Open(&why);
    if (!open && !recordTo.empty()) {
        // No device, but a recording was asked for: mix into SDL's file device, which
        // keeps real time (its silent one runs slow), writing to nowhere.
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
        open = audio_.Open(&why);
    }
    if (open) {
        AudioSystem::Get().SetBackend(&audio_);
        SoundBank::SetDecoder([this](const std::string& name, const std::string& bytes, std::string* error) {
            return audio_.Decode(name, bytes, error);
        });
        if (!recordTo.empty() && !audio_.StartRecording(recordTo, &why))
            Log::Error("Cannot record the sound to {}: {}", recordTo, why);
    } else {
        Log::Warning("No sound: {}", why);
    }
}

void SdlPlatform::OpenDeferredAudio() {
    if (audioPending_) OpenAudio({});
}

void SdlPlatform::Close() {
    if (audio_.isOpen()) {
        SoundBank::SetDecoder({});
        if (&AudioSystem::Get().backend() == &audio_) AudioSystem::Get().SetBackend(nullptr);
        audio_.Close();
    }
    if (renderer_) {
        SetTextMeasure({});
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
    if (r.enteredBackground) WaitInBackground(r);
    if (r.lowMemory) Log::Warning("The system is low on memory");
    if (r.deviceReset && !RebuildRenderer()) r.quit = true;
    if (r.toggleFullscreen) {
        window_.ToggleFullscreen();
        r.resized = true;
    }
    if (r.resized) ApplySize();
    pump_->ApplyCursorLock(Input::cursorLocked());
    return r.quit;
}

void SdlPlatform::WaitInBackground(PumpResult& r) {
    Log::Info("In the background");
    audio_.SetSuspended(true);
    if (onBackground_) onBackground_();
    // No GL call may be made until the app is back on screen.
    SDL_Event e;
    while (!r.enteredForeground && !r.quit && SDL_WaitEvent(&e)) pump_->Handle(e, r);
    audio_.SetSuspended(false);
    Log::Info("Back on screen");
}

bool SdlPlatform::RebuildRenderer() {
    Log::Warning("The GL context was lost; building the renderer again");
    if (renderer_ && &RenderSystem::Get().renderer() == renderer_.get()) RenderSystem::Get().SetRenderer(nullptr);
    // The old names mean nothing in the new context; drop them before new ones are made.
    // What the game chose of the drawing carries over.
    const float fixedScale = renderer_ ? renderer_->resolution().fixed() : 1.0f;
    const bool overdraw = renderer_ && renderer_->overdrawView();
    renderer_.reset();
    renderer_ = std::make_unique<GlRenderer>();
    renderer_->resolution().SetFixed(fixedScale);
    renderer_->SetOverdrawView(overdraw);
    std::string why;
    if (!renderer_->Init(&why)) {
        Log::Error("The renderer could not be built again ({}); quitting", why);
        renderer_.reset();
        return false;
    }
    RenderSystem::Get().SetRenderer(renderer_.get());
    ApplySize();
    return true;
}

// The frame's own time is from the end of the last swap to the start of this
// one: a wait for the display is not drawing.
void SdlPlatform::Present() {
    if (renderer_) renderer_->FinishFrame();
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
