/*
 * Checks the small platform pieces between SDL and the engine: link filtering, frame time
 * clamping, key mapping and the event pump. The pump tests build SDL events by hand, pass them to
 * SdlEventPump::Handle and call Input::Latch, after which Input shows them as the state of one
 * frame. Requests that are not input, such as quitting or switching to fullscreen, come back in a
 * PumpResult instead. Input and Screen are global state, so the fixture resets them to keep tests
 * independent.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/input/screen.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/sdl_event_pump.h"
#include "engine/platform/system_services.h"

using namespace k9;
using namespace k9::platform;

namespace {

TEST(PlatformLinks, OnlyWebAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"http://a", true},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"/usr/bin/xterm", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;
    LogCapture log;
    // OpenUrl applies the same rule itself and logs why it refused, so callers need not check
    // first.
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("only http and https"));
}

TEST(PlatformFrameClock, StallsAndBackwardClocksAreClamped) {
    EXPECT_FLOAT_EQ(ClampFrameTime(1.0 / 60.0), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(ClampFrameTime(5.0), kMaxFrameTime);  // a breakpoint or a dragged window
    EXPECT_FLOAT_EQ(ClampFrameTime(0.0), kMinFrameTime);
    EXPECT_FLOAT_EQ(ClampFrameTime(-0.2), kMinFrameTime);
    // NaN compares false with everything, so a plain min/max clamp could let it through. It has to
    // end up at the minimum like any other unusable time.
    EXPECT_FLOAT_EQ(ClampFrameTime(std::nan("")), kMinFrameTime);
}

TEST(PlatformKeys, ScancodesMapOntoTheGameKeys) {
    // SDL orders the digit row 1..9, 0; the back key of phones is Escape too.
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_1), Key::Digit1);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_9), Key::Digit9);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_0), Key::Digit0);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_A), Key::A);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_Z), Key::Z);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_F11), Key::F11);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_ESCAPE), Key::Escape);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_AC_BACK), Key::Escape);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_KP_ENTER), Key::Return);
    // A key the game has no use for maps to None rather than to a neighbouring key.
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_CAPSLOCK), Key::None);
}

// Events are handed to the pump by hand; no window, so points map 1:1 onto a 1280x720 screen.
struct EventPumpFixture : ::testing::Test {
    SdlEventPump pump{nullptr};
    // Handle only adds to this and does not clear it between events, so a test that needs a fresh
    // answer assigns an empty PumpResult.
    PumpResult result;
    EventPumpFixture() {
        Input::Reset();
        Screen::Reset();
    }
    ~EventPumpFixture() override { Input::Reset(); }

    void Send(const SDL_Event& e) { pump.Handle(e, result); }
    // This method shares its name with the Key enum, but Key::Escape in the tests still means the
    // enum, because a name before :: is looked up among types and namespaces only.
    void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    void Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        Send(e);
    }
    void Button(int x, int y, bool down, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Send(e);
    }
    // SDL reports finger positions as fractions of the window, from 0 to 1 with y running down,
    // unlike the pixel coordinates of the mouse events.
    void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        Send(e);
    }
};

TEST_F(EventPumpFixture, MouseArrivesWithTheOriginBottomLeftAndUpwardDeltas) {
    Motion(100, 20, 5, -3);  // window y runs down
    Button(100, 20, true);
    // Latch moves the events gathered so far into the frame's state; the getters are read only
    // after it.
    Input::Latch();
    // On the 720 pixel high screen, y becomes 720 - 20 = 700 and the vertical delta of -3 becomes
    // 3.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 700));
    EXPECT_EQ(Input::mouseDelta(), Vec2(5, 3));
    EXPECT_TRUE(Input::GetMouseButtonDown(kMouseLeft));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 3 * Input::kPointerAxisScale);

    // Mouse events SDL makes up from fingers are not a second pointer.
    Button(100, 20, false);
    // SDL marks these with SDL_TOUCH_MOUSEID. If they were let through, one finger would act both
    // as a touch and as a mouse, moving the pointer and pressing the left button.
    Motion(900, 600, 50, 50, SDL_TOUCH_MOUSEID);
    Button(900, 600, true, SDL_TOUCH_MOUSEID);
    Input::Latch();
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 700));
    EXPECT_FALSE(Input::GetMouseButton(kMouseLeft));
}

TEST_F(EventPumpFixture, FingersBecomeTouchesInScreenPixels) {
    Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
    Input::Latch();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // SDL's finger ids can be any number, so the pump hands out small ones: 7001 becomes 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // 0.25 x 1280 = 320, and y is flipped: 720 - 0.25 x 720 = 540.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(320, 540));

    Finger(SDL_FINGERMOTION, 7001, 0.5f, 0.25f);
    Input::Latch();
    // The finger moved a quarter of the width, 0.25 x 1280 = 320 pixels, between the two latches.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(320, 0));
    Finger(SDL_FINGERUP, 7001, 0.5f, 0.25f);
    Input::Latch();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(EventPumpFixture, KeysFeedTheInputAndF11AsksForFullscreen) {
    Key(SDL_SCANCODE_AC_BACK, true);
    Input::Latch();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(result.toggleFullscreen);

    // Key repeats neither re-press nor re-toggle.
    Key(SDL_SCANCODE_F11, true);
    Key(SDL_SCANCODE_F11, true, true);
    EXPECT_TRUE(result.toggleFullscreen);
    // Cleared so that the repeat on its own can be seen to request nothing.
    result = {};
    Key(SDL_SCANCODE_F11, true, true);
    EXPECT_FALSE(result.toggleFullscreen);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(result.quit);
}

TEST_F(EventPumpFixture, ControllerSticksPointUpAndTriggersStayPositive) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick axis is negative when pushed up, so the value is negated. The result must be 1
    // within float precision: 32768 / 32767 would be slightly too large.
    e.caxis.value = -32768;  // pushed away from the player
    Send(e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 16384;
    Send(e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Send(b);
    Input::Latch();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f);
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.5f, 1e-3);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    // The stick also feeds the named axis, so game code that reads "Vertical" needs no separate
    // controller path.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

}  // namespace
