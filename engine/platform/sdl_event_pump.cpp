/*
 * Drains SDL's event queue and turns it into calls on InputFeed, while the things the front end
 * must act on are gathered as flags in a PumpResult. Pump passes each event to Handle, one large
 * switch; small translators map SDL's codes to the engine's own, and PointScale and the two
 * ToScreen methods place pointers and fingers. Those depend on the window's drawable size and on
 * Screen, so events have to be handled in queue order. Open controllers are kept by instance id,
 * but they all feed one shared gamepad state.
 */
#include "engine/platform/sdl_event_pump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_feed.h"
#include "engine/input/screen.h"
#include "engine/platform/sdl_window.h"

namespace k9::platform {

// Letters, digits 1 to 9 and F1 to F12 are mapped by offset, so Key must list each of these runs
// without gaps and in SDL's order: SDL_SCANCODE_C, two past A, becomes Key::A plus 2. Scancodes
// name a key's place on the board, so the result does not follow the keyboard layout.
Key KeyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return Key(int(Key::A) + scancode - SDL_SCANCODE_A);
    // SDL orders the digits 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return Key(int(Key::Digit1) + scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + scancode - SDL_SCANCODE_F1);
    // Keys outside those runs are matched one by one. Digit0 is among them because SDL puts 0
    // after 9, where the offset from Digit1 does not reach.
    switch (scancode) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // Android's back key arrives as AC_BACK
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        default: return Key::None;
    }
}

namespace {

// Gives -1 for other buttons, such as the side buttons; Handle drops those before it touches the
// pointer position.
int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return kMouseLeft;
        case SDL_BUTTON_RIGHT: return kMouseRight;
        case SDL_BUTTON_MIDDLE: return kMouseMiddle;
        default: return -1;
    }
}

// *out is written only when the result is true. Handle passes an uninitialised variable and relies
// on this.
bool GamepadButtonFrom(uint8_t b, GamepadButton* out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: *out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: *out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: *out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: *out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: *out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: *out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: *out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: *out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: *out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: *out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: *out = GamepadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *out = GamepadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *out = GamepadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *out = GamepadButton::DPadRight; return true;
        default: return false;
    }
}

// Sticks: -1..1 with +y up. Triggers: 0..1.
void FeedAxis(uint8_t axis, int16_t raw) {
    // int16_t reaches one step further down than up: -32768 / 32767 is about -1.00003 and is
    // clamped to -1, while 32767 gives exactly 1.
    float v = std::max(-1.0f, float(raw) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: InputFeed::SetGamepadAxis(GamepadAxis::LeftX, v); break;
        // SDL counts stick y downwards, so it is negated: a stick pushed fully up reads -32768, is
        // clamped to -1 and is fed as 1.
        case SDL_CONTROLLER_AXIS_LEFTY: InputFeed::SetGamepadAxis(GamepadAxis::LeftY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: InputFeed::SetGamepadAxis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: InputFeed::SetGamepadAxis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // A trigger rests at 0, so a negative reading is raised to 0 to keep the range.
            InputFeed::SetGamepadAxis(GamepadAxis::LeftTrigger, std::max(0.0f, v));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            InputFeed::SetGamepadAxis(GamepadAxis::RightTrigger, std::max(0.0f, v));
            break;
        default: break;
    }
}

}  // namespace

// Failing to start the controller subsystem is only logged, since keyboard, mouse and touch work
// without it. The destructor therefore asks SDL_WasInit before it gives the subsystem back.
SdlEventPump::SdlEventPump(const SdlWindow* window) : window_(window) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("Game controllers unavailable: {}", SDL_GetError());
    // Fingers come in as touch events; the mouse events SDL would make of them are skipped anyway.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction is off too, so a mouse click does not also arrive as a finger and count
    // twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// Controllers are closed before their subsystem is given back, because their pointers may not
// outlive it. The window is only borrowed and is left alone.
SdlEventPump::~SdlEventPump() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Each call starts from a blank result, so a flag tells only of events seen in this pump. Two
// resizes in one queue still set resized just once.
PumpResult SdlEventPump::Pump() {
    PumpResult result;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, result);
    return result;
}

// Drawable pixels per window point on each axis: an 800x600 window with a 1600x1200 drawable gives
// {2, 2}. Without a window, or with a size of zero, it is {1, 1}, which also avoids dividing by
// zero.
Vec2 SdlEventPump::PointScale() const {
    SDL_Window* w = window_ ? window_->handle() : nullptr;
    if (!w) return {1, 1};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {float(window_->drawableWidth()) / float(ww), float(window_->drawableHeight()) / float(wh)};
}

// SDL's y runs down from the top, so the scaled y is taken from the screen height. With a scale of
// 2 and a screen 1200 high, (100, 50) becomes (200, 1100).
Vec2 SdlEventPump::WindowToScreen(float x, float y) const {
    Vec2 s = PointScale();
    return {x * s.x, float(Screen::height()) - y * s.y};
}

// Finger positions come as fractions of the window, so no PointScale is needed. On a 1600x1200
// screen (0.5, 0.25) becomes (800, 900).
Vec2 SdlEventPump::TouchToScreen(float nx, float ny) const {
    return {nx * float(Screen::width()), (1.0f - ny) * float(Screen::height())};
}

// The device index serves only to open the controller, as it can shift when devices come and go.
// The map uses the instance id, which stays the same while the controller is connected.
void SdlEventPump::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts opens of the same controller, so this second one is matched by a close, and the
    // entry already in the map keeps its own.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    controllers_[id] = pad;
    Log::Info("Game controller connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
    InputFeed::SetGamepadConnected(true);
}

void SdlEventPump::CloseController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // The gamepad counts as connected until the last controller is gone; unplugging one of two
    // leaves it so.
    if (controllers_.empty()) InputFeed::SetGamepadConnected(false);
}

void SdlEventPump::Handle(const SDL_Event& e, PumpResult& result) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: result.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            result.enteredBackground = true;
            // A return to the foreground seen earlier in this pump is stale now. Left set, it
            // would end SdlPlatform's wait in the background at once.
            result.enteredForeground = false;
            InputFeed::SetFocused(false);  // also lets go of everything held; a level pauses
            break;
        case SDL_APP_DIDENTERBACKGROUND: InputFeed::SetFocused(false); break;
        case SDL_APP_DIDENTERFOREGROUND:
            result.enteredForeground = true;
            InputFeed::SetFocused(true);
            break;
        case SDL_APP_LOWMEMORY: result.lowMemory = true; break;
        case SDL_RENDER_DEVICE_RESET: result.deviceReset = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                // Set here as well as by the caller's own resize step, because pointer events
                // later in the same queue are flipped against this height.
                if (window_ && window_->isOpen()) Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
                result.resized = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                InputFeed::SetFocused(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                InputFeed::SetFocused(true);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // A held key keeps sending down events. Dropping the repeats means that holding F11
            // toggles fullscreen once.
            if (down && e.key.repeat) break;
            Key key = KeyFromScancode(e.key.keysym.scancode);
            if (key == Key::F11 && down) result.toggleFullscreen = true;
            if (key != Key::None) InputFeed::SetKey(key, down);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 s = PointScale();
            InputFeed::SetMousePosition(WindowToScreen(float(e.motion.x), float(e.motion.y)));
            // A delta has no origin to measure from, so it is scaled and its y negated, without
            // the screen height.
            InputFeed::AddMouseDelta({float(e.motion.xrel) * s.x, -float(e.motion.yrel) * s.y});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = MouseButtonIndex(e.button.button);
            if (b < 0) break;
            // The position goes first, so the press is fed at the place where it happened even if
            // no motion event came before it.
            InputFeed::SetMousePosition(WindowToScreen(float(e.button.x), float(e.button.y)));
            InputFeed::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            InputFeed::AddScroll({e.wheel.preciseX, e.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
            InputFeed::TouchDown(int64_t(e.tfinger.fingerId), TouchToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            InputFeed::TouchMove(int64_t(e.tfinger.fingerId), TouchToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            InputFeed::TouchUp(int64_t(e.tfinger.fingerId), TouchToScreen(e.tfinger.x, e.tfinger.y));
            break;
        // The field named which is a device index when a controller is added but an instance id
        // when it is removed.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (GamepadButtonFrom(e.cbutton.button, &b))
                InputFeed::SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            // The controller's B is the back button, as on phones.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
                InputFeed::SetKey(Key::Escape, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: FeedAxis(e.caxis.axis, e.caxis.value); break;
        default: break;
    }
}

// SdlPlatform calls this after each pump, so SDL is asked only when the wish changes. The new
// state is kept even if SDL refuses, and the warning then appears once per change instead of on
// every pump.
void SdlEventPump::ApplyCursorLock(bool locked) {
    if (locked == cursorLocked_) return;
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) {
        Log::Warning("Mouse look cannot hold the pointer: {}", SDL_GetError());
    }
    cursorLocked_ = locked;
}

}  // namespace k9::platform
