#pragma once
// Turns SDL's events into the core's input feed: keyboard, mouse, touch and
// one game controller, in screen pixels with the origin at the bottom-left.
#include <map>

#include "engine/core/math.h"
#include "engine/input/key.h"

union SDL_Event;
struct _SDL_GameController;

namespace k9::platform {

class SdlWindow;

// What the front end itself must act on after a pump.
struct PumpResult {
    bool quit = false;
    bool toggleFullscreen = false;  // F11
    bool resized = false;
    // The app's lifecycle as SDL reports it (on Android: onPause, onResume, onLowMemory).
    bool enteredBackground = false;
    bool enteredForeground = false;
    bool lowMemory = false;
    bool deviceReset = false;  // the GL context could not be kept and was made anew
};

// The engine's key for an SDL scancode; Key::None for keys the game does not know.
Key KeyFromScancode(int scancode);

class SdlEventPump {
public:
    // The window gives the sizes that map window points onto drawable pixels.
    explicit SdlEventPump(const SdlWindow* window);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    PumpResult Pump();
    // One event; Pump calls it for each. Public so tests can push made-up events.
    void Handle(const SDL_Event& event, PumpResult& result);

    int controllerCount() const { return int(controllers_.size()); }

private:
    Vec2 WindowToScreen(float x, float y) const;
    Vec2 TouchToScreen(float nx, float ny) const;
    Vec2 PointScale() const;
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);

    const SdlWindow* window_;
    std::map<int, _SDL_GameController*> controllers_;
};

}  // namespace k9::platform
