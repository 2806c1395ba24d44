#pragma once
// Everything the windowed game needs from the machine, opened together: the
// window and GL context, the renderer plugged into the render system, the
// event pump feeding the input, and the sound device plugged into the audio
// system. Closing hands the engine back its null renderer and null mixer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/gl_renderer.h"
#include "engine/platform/mixer_audio_backend.h"
#include "engine/platform/sdl_event_pump.h"
#include "engine/platform/sdl_window.h"

namespace k9::platform {

struct PlatformConfig {
    WindowConfig window;
    bool audio = true;  // a machine without a sound device still runs the game, silent
    // The sound device opens only at OpenDeferredAudio (it may take a tenth of a
    // second: after the first frame is shown); sources playing by then move over
    // to it. A recording opens it at once.
    bool audioAfterFirstFrame = false;
    // Where the mixed sound also goes as a WAV file; empty for none. With it a
    // machine without a sound device records through SDL's silent one.
    std::string recordAudio;
};

class SdlPlatform {
public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False, with the reason, when no window or no GL 3.3 context could be made.
    bool Open(const PlatformConfig& config, std::string* error);
    void Close();
    bool isOpen() const { return window_.isOpen(); }

    // Pumps the events into the input feed, acts on F11, resizes and a lost GL
    // context; true when the user or the system asked to quit. When the app goes
    // to the background it silences the sound, calls the background handler and
    // waits there, drawing nothing, until the app is back or asked to quit.
    bool PumpEvents();
    // What to do as the app leaves the screen (the system may end it from there): save.
    void SetBackgroundHandler(std::function<void()> handler) { onBackground_ = std::move(handler); }
    // Shows the frame the render system drew.
    void Present();
    // Opens the sound device held back by audioAfterFirstFrame; nothing otherwise.
    void OpenDeferredAudio();
    // Writes what was drawn last as PNG; call before Present.
    bool SaveScreenshot(const std::string& path);

    SdlWindow& window() { return window_; }
    GlRenderer& renderer() { return *renderer_; }
    MixerAudioBackend& audio() { return audio_; }
    SdlEventPump& events() { return *pump_; }

private:
    void OpenAudio(const std::string& recordTo);
    void ApplySize();
    void WaitInBackground(PumpResult& r);
    bool RebuildRenderer();

    bool audioPending_ = false;
    SdlWindow window_;
    std::unique_ptr<GlRenderer> renderer_;
    uint64_t lastSwapEnd_ = 0;
    std::unique_ptr<SdlEventPump> pump_;
    MixerAudioBackend audio_;
    std::function<void()> onBackground_;
};

}  // namespace k9::platform
