/*
 * Feeds raw device events through InputFeed and checks what Input reports once the engine has
 * stepped. Fed events wait until the InputSystem latches them at the next frame, and the result
 * then holds for that whole frame. The tests therefore go in the order feed, Frame, read, and a
 * read before Frame still shows the old state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"

using namespace k9;

namespace {

// The engine is given a plain pointer to the input system. That member is destroyed before the
// engine, being declared after it, so the destructor has to take the system out first.
struct InputFixture : ::testing::Test {
    Engine engine;
    InputSystem input;
    InputFixture() {
        engine.AddSystem(&input);
        engine.NewEmptyScene();
    }
    ~InputFixture() override { engine.RemoveSystem(&input); }
    void Frame() { engine.Step(1 / 60.f); }
};

// Records what a script sees of the back key in each Update.
class BackKeyProbe : public Component {
public:
    // One entry is added per frame, so an index into these is the number of frames since the probe
    // was added.
    std::vector<bool> down, held, up;
    void Update() override {
        down.push_back(Input::GetKeyDown(Key::Escape));
        held.push_back(Input::GetKey(Key::Escape));
        up.push_back(Input::GetKeyUp(Key::Escape));
    }
};

using B = std::vector<bool>;

// The press comes before frame 1 and the release before frame 4, counting from 0. So down is true
// at 1 only, held from 1 to 3, and up at 4 only.
TEST_F(InputFixture, KeyWentDownIsTrueForExactlyOneFrameOfAHold) {
    auto* probe = engine.activeScene()->CreateObject("probe")->AddComponent<BackKeyProbe>();
    Frame();
    InputFeed::SetKey(Key::Escape, true);
    Frame();
    Frame();
    Frame();
    InputFeed::SetKey(Key::Escape, false);
    Frame();
    Frame();
    EXPECT_EQ(probe->down, (B{false, true, false, false, false, false}));
    EXPECT_EQ(probe->held, (B{false, true, true, true, false, false}));
    EXPECT_EQ(probe->up, (B{false, false, false, false, true, false}));
}

// A frame takes at most one change of a key and leaves the rest waiting. The four events spread
// over frames 0 to 3, giving down at 0 and 2 and up at 1 and 3, so neither tap is lost.
TEST_F(InputFixture, PressAndReleaseBetweenTwoFramesIsSpreadOverTwoFrames) {
    auto* probe = engine.activeScene()->CreateObject("probe")->AddComponent<BackKeyProbe>();
    InputFeed::SetKey(Key::Escape, true);
    InputFeed::SetKey(Key::Escape, false);
    InputFeed::SetKey(Key::Escape, true);  // a second tap in the same gap
    InputFeed::SetKey(Key::Escape, false);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(probe->down, (B{true, false, true, false, false}));
    EXPECT_EQ(probe->up, (B{false, true, false, true, false}));
}

TEST_F(InputFixture, KeysFedDuringAFrameWaitForTheNextLatch) {
    Frame();
    InputFeed::SetKey(Key::Space, true);
    InputFeed::SetMouseButton(kMouseLeft, true);
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetMouseButton(kMouseLeft));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(kMouseLeft));
    EXPECT_FALSE(Input::GetMouseButtonDown(kMouseRight));
    EXPECT_FALSE(Input::GetMouseButton(7));  // out of range reads as up
}

// The axes read a tenth of the pointer's movement. In the second case the pointer goes from (110,
// 100) to (120, 90) by way of one stop: 10 and -10, read as 1 and -1.
TEST_F(InputFixture, PointerAxesAreThisFramesMovementScaled) {
    InputFeed::SetMousePosition({100, 100});
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // placing the pointer is not movement

    // Per frame: pointer moves fed before it, expected (Mouse X, Mouse Y).
    struct Case {
        std::vector<Vec2> moves;
        float x, y;
    };
    const Case frames[] = {
        {{{110, 100}}, 1.0f, 0.0f},
        {{{115, 95}, {120, 90}}, 1.0f, -1.0f},  // two events in one frame add up
        {{}, 0.0f, 0.0f},                       // still pointer, no movement
        {{{100, 130}}, -2.0f, 4.0f},
    };
    for (const Case& c : frames) {
        for (Vec2 p : c.moves) InputFeed::MoveMouseTo(p);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), c.x);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), c.y);
    }
    // The position is where the last move ended. The relative motion fed next changes the axis but
    // must leave the position as it is.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 130));

    InputFeed::AddMouseDelta({-30, 0});  // relative motion alone, as a captured mouse reports it
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -3.0f);
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 130));
}

// Putting the finger down moves nothing; dragging it by (20, -10) reads as 2 and -1. When finger
// and mouse move in the same frame the mouse's 50 gives 5, and the finger's 10 is dropped rather
// than added to make 6.
TEST_F(InputFixture, AFingerDragDrivesThePointerAxesWhenTheMouseIsStill) {
    InputFeed::TouchDown(42, {200, 200});
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    InputFeed::TouchMove(42, {220, 190});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    InputFeed::TouchMove(42, {230, 190});
    InputFeed::AddMouseDelta({50, 0});  // a real mouse moving wins
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
}

// The large numbers are the ids the device reports; TouchDown turns each into the lowest free
// small id and returns it, here 0 and then 1.
TEST_F(InputFixture, TwoFingersKeepTheirIdsPhasesAndDeltas) {
    auto phases = [] {
        std::vector<std::pair<int, TouchPhase>> out;
        for (int i = 0; i < Input::touchCount(); ++i)
            out.emplace_back(Input::GetTouch(i).fingerId, Input::GetTouch(i).phase);
        return out;
    };
    using P = std::vector<std::pair<int, TouchPhase>>;
    using enum TouchPhase;

    EXPECT_EQ(InputFeed::TouchDown(9001, {10, 10}), 0);
    Frame();
    EXPECT_EQ(InputFeed::TouchDown(777, {500, 300}), 1);
    InputFeed::TouchMove(9001, {14, 13});
    Frame();
    EXPECT_EQ(phases(), (P{{0, Moved}, {1, Began}}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(4, 3));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(0, 0));

    InputFeed::TouchMove(777, {490, 300});
    // The lift carries its own position, and the ended touch must report that one, (15, 13),
    // rather than the last move's.
    InputFeed::TouchUp(9001, {15, 13});
    Frame();
    EXPECT_EQ(phases(), (P{{0, Ended}, {1, Moved}}));
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(15, 13));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(-10, 0));

    // The lifted finger's id is free again; the ended touch is gone a frame later.
    EXPECT_EQ(InputFeed::TouchDown(31337, {50, 50}), 0);
    Frame();
    // The new finger has id 0 but is second in the list, behind the older touch with id 1. An
    // index into GetTouch is therefore not a finger id, and code following a finger has to compare
    // fingerId.
    EXPECT_EQ(phases(), (P{{1, Stationary}, {0, Began}}));
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(50, 50));
}

// The touch counterpart of the quick key tap: the lift is held back a frame so that a script sees
// both phases, and the touch leaves the list on the third frame.
TEST_F(InputFixture, ATapWithinOneFrameBeginsAndEndsOnSeparateFrames) {
    InputFeed::TouchDown(5, {30, 40});
    InputFeed::TouchUp(5, {30, 40});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Held keys get an ordinary release edge, while touches end as Canceled instead of Ended, so a
// script can tell an interruption from a finger lifted on purpose.
TEST_F(InputFixture, LosingFocusReleasesEverythingHeld) {
    InputFeed::SetKey(Key::W, true);
    InputFeed::TouchDown(1, {5, 5});
    Frame();
    InputFeed::ReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

// Keys count as -1 or 1 and the stick adds to them. D with a stick at 0.6 would make 1.6 and is
// held to 1. Outside the dead zone the stick's value passes unscaled: 0.5 stays 0.5.
TEST_F(InputFixture, MovementAxesCombineKeysAndTheLeftStick) {
    struct Case {
        std::vector<Key> keys;
        float stickX, stickY;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{Key::D}, 0, 0, 1, 0},
        {{Key::LeftArrow, Key::W}, 0, 0, -1, 1},
        {{Key::A, Key::D}, 0, 0, 0, 0},  // opposite keys cancel
        {{Key::DownArrow}, 0, 0, 0, -1},
        {{}, 0.15f, -0.1f, 0, 0},  // resting stick inside the dead zone
        {{}, 0.5f, -0.75f, 0.5f, -0.75f},
        {{Key::D}, 0.6f, 0, 1, 0},  // keys and stick together stay within 1
    };
    InputFeed::SetGamepadConnected(true);
    for (const Case& c : cases) {
        for (Key k : c.keys) InputFeed::SetKey(k, true);
        InputFeed::SetGamepadAxis(GamepadAxis::LeftX, c.stickX);
        InputFeed::SetGamepadAxis(GamepadAxis::LeftY, c.stickY);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << "case " << &c - cases;
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical) << "case " << &c - cases;
        // Keys stay down until released, so they are let go and a frame is run before the next
        // case. The stick needs no reset, since each case sets both of its axes.
        for (Key k : c.keys) InputFeed::SetKey(k, false);
        Frame();
    }
}

// The button and trigger are never released through the feed. Disconnecting alone must give the
// button its up edge and bring the trigger back to 0.
TEST_F(InputFixture, GamepadButtonsLatchLikeKeysAndDisconnectReleasesThem) {
    InputFeed::SetGamepadConnected(true);
    InputFeed::SetGamepadButton(GamepadButton::A, true);
    InputFeed::SetGamepadAxis(GamepadAxis::RightTrigger, 0.8f);
    Frame();
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.8f);
    Frame();
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    InputFeed::SetGamepadConnected(false);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
}

// The second read of the same name stays silent, so a script asking for a missing axis every frame
// doesn't fill the log.
TEST_F(InputFixture, UnknownAxisReadsZeroAndIsReportedOnce) {
    LogCapture capture;
    Frame();
    EXPECT_EQ(Input::GetAxis("Jump Axis For Input Test"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump Axis For Input Test"), 0.0f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// Scroll events within one gap add up, 1 + 2 = 3, and the sum is used up by the frame that reports
// it.
TEST_F(InputFixture, ScrollIsPerFrame) {
    InputFeed::AddScroll({0, 1});
    InputFeed::AddScroll({0, 2});
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 3));
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
}

}  // namespace
