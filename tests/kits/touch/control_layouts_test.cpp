/*
 * Plays fingers, keys and the mouse into the riding and shooting layouts and checks the commands
 * that game code would read. Input goes into the static InputFeed, an engine step lets the input
 * and UI systems process it, and ReadRidingCommands or ReadShooterCommands then gives the merged
 * result. Nothing fed in is expected to show before that step. Both layouts share one canvas, so
 * tests switch one off where its controls could get in the way of the other's.
 */
#include <gtest/gtest.h>

#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui.h"
#include "kits/touch/touch_builder.h"

using namespace k9;
using namespace k9::kits;

namespace {

struct LayoutFixture : ::testing::Test {
    Engine engine;
    InputSystem input;
    UISystem ui;
    Scene* scene;
    GameObject* canvas;
    RidingLayout* riding;
    ShootingLayout* shooting;

    // The closing step runs the systems once over the finished canvas, so that the screen
    // rectangles the tests aim at have been laid out.
    LayoutFixture() {
        Screen::Reset();
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
        scene = &engine.NewEmptyScene();
        canvas = scene->CreateObject("UI Canvas");
        canvas->AddComponent<Canvas>();
        riding = BuildRidingLayout(*canvas);
        shooting = BuildShootingLayout(*canvas);
        engine.Step(1 / 60.f);
    }
    // InputFeed and Screen are static and outlive the fixture, so held input is released and
    // stepped through while the systems are still attached. The systems must be removed here
    // because members are destroyed in reverse order: ui and input go before the engine that was
    // given pointers to them.
    ~LayoutFixture() override {
        InputFeed::ReleaseAll();
        engine.Step(1 / 60.f);
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
        Screen::Reset();
    }
    // The path is relative to the canvas. The results are used unchecked, so a misspelt path
    // crashes the test instead of failing an expectation.
    Vec2 Centre(const char* path) {
        return canvas->FindChild(path)->GetComponent<RectTransform>()->GetScreenRect().center();
    }
    void FingerDown(int finger, Vec2 at) {
        InputFeed::TouchDown(finger, at);
        engine.Step(1 / 60.f);
    }
    void FingerUp(int finger, Vec2 at) {
        InputFeed::TouchUp(finger, at);
        engine.Step(1 / 60.f);
    }
};

TEST_F(LayoutFixture, FingersOnTheRidingButtonsSteerPedalAndBrake) {
    shooting->gameObject()->SetActive(false);  // a level shows one layout at a time
    FingerDown(1, Centre("controls_bmx/Pedal"));
    FingerDown(2, Centre("controls_bmx/SteerLeft"));
    RidingCommands c = ReadRidingCommands();
    EXPECT_EQ(c.pedal, 1.0f);
    EXPECT_EQ(c.steer, -1.0f);
    EXPECT_EQ(c.brake, 0.0f);
    // Just the steering finger lifts; finger 1 stays on the pedal.
    FingerUp(2, Centre("controls_bmx/SteerLeft"));
    EXPECT_EQ(ReadRidingCommands().steer, 0.0f);
}

TEST_F(LayoutFixture, ZeroScaleTakesALayoutOutOfInputEvenWithAFingerStillDown) {
    shooting->gameObject()->SetActive(false);
    FingerDown(2, Centre("controls_bmx/Pedal"));
    // The shooting layout comes on after the pedal is already pressed, so that both layouts hold a
    // finger at the same time.
    shooting->gameObject()->SetActive(true);
    FingerDown(1, Centre("controls_shooter/Fire"));
    ASSERT_TRUE(ReadShooterCommands().fire);
    ASSERT_EQ(ReadRidingCommands().pedal, 1.0f);

    // What the success dialog does to both layouts.
    riding->transform().localScale = Vec3(0);
    shooting->transform().localScale = Vec3(0);
    // Neither finger has been lifted and both objects are still active; the zero scale alone has
    // to clear the commands.
    engine.Step(1 / 60.f);
    EXPECT_FALSE(ReadShooterCommands().fire);
    EXPECT_EQ(ReadRidingCommands().pedal, 0.0f);

    // New presses land nowhere.
    FingerDown(3, Centre("controls_shooter/Reload"));
    EXPECT_FALSE(ReadShooterCommands().reload);
    // The button's own state is checked too, since the command could read false while the button
    // still held the finger.
    EXPECT_FALSE(shooting->reload->held());
}

TEST_F(LayoutFixture, HiddenLayoutReadsNothingAndKeyboardStillDrives) {
    shooting->gameObject()->SetActive(false);
    InputFeed::SetKey(Key::W, true);
    InputFeed::SetKey(Key::D, true);
    InputFeed::SetMouseButton(kMouseLeft, true);
    engine.Step(1 / 60.f);
    ShooterCommands s = ReadShooterCommands();
    EXPECT_TRUE(s.fire);
    // W and D together give (1, 1), whose length is about 1.41 before it is limited.
    EXPECT_NEAR(glm::length(s.move), 1.0f, 1e-5f);  // diagonal held to unit length
    RidingCommands r = ReadRidingCommands();
    EXPECT_EQ(r.pedal, 1.0f);
    EXPECT_EQ(r.steer, 1.0f);
    // Inactive layouts must drop out of this list; the commands above therefore came from the keys
    // and the mouse.
    EXPECT_TRUE(ShootingLayout::Enabled().empty());
}

TEST_F(LayoutFixture, AMouseClickOnAButtonIsNoShot) {
    // A pause button in the top-left corner, as the HUD has one.
    GameObject* pause = canvas->CreateChild("Pause");
    auto* rt = pause->AddComponent<RectTransform>();
    // Anchors and pivot at (0, 1) pin the button to the top-left corner, as y grows upwards here.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->sizeDelta = {100, 100};
    pause->AddComponent<Image>();
    int clicks = 0;
    pause->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The new button needs a frame of layout before its screen rectangle can be read.
    engine.Step(1 / 60.f);
    const Vec2 onButton = rt->GetScreenRect().center();
    // Makes sure the point really hits the button; otherwise the missing shot below would prove
    // nothing.
    ASSERT_EQ(UISystem::HitTest(onButton), pause);

    InputFeed::SetMousePosition(onButton);
    InputFeed::SetMouseButton(kMouseLeft, true);
    engine.Step(1 / 60.f);
    EXPECT_FALSE(ReadShooterCommands().fire);
    InputFeed::SetMouseButton(kMouseLeft, false);
    engine.Step(1 / 60.f);
    // The click is counted once press and release have both happened over the button.
    EXPECT_EQ(clicks, 1);

    // Off the button the same press is a shot; it stays one when dragged over the button.
    InputFeed::SetMousePosition(onButton + Vec2(300, -300));
    InputFeed::SetMouseButton(kMouseLeft, true);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(ReadShooterCommands().fire);
    InputFeed::SetMousePosition(onButton);
    // Where the press began decides whether it is a shot, not where the pointer is now.
    engine.Step(1 / 60.f);
    EXPECT_TRUE(ReadShooterCommands().fire);
}

TEST_F(LayoutFixture, StickAndLookPadFollowTheFinger) {
    Vec2 stick = Centre("controls_shooter/MoveStick");
    FingerDown(1, stick);
    InputFeed::TouchMove(1, stick + Vec2(0, 400));  // far past the rim: full forward
    engine.Step(1 / 60.f);
    // The 400-unit drag is cut to unit length, so the stick reports a direction with a strength of
    // at most 1.
    Vec2 m = ReadShooterCommands().move;
    EXPECT_NEAR(m.y, 1.0f, 1e-4f);
    EXPECT_NEAR(m.x, 0.0f, 1e-4f);

    Vec2 look = Centre("controls_shooter/LookPad") + Vec2(0, 200);
    FingerDown(2, look);
    InputFeed::TouchMove(2, look + Vec2(100, 0));
    engine.Step(1 / 60.f);
    float yaw = ReadShooterCommands().look.x;
    EXPECT_GT(yaw, 0.0f);
    EXPECT_EQ(ReadShooterCommands().look.x, yaw);  // a second reader sees the same turn
    // The finger is still down but has not moved this frame. Look reports the turn per frame, so
    // it falls to zero, unlike the stick, which holds its value.
    engine.Step(1 / 60.f);
    EXPECT_EQ(ReadShooterCommands().look.x, 0.0f);
}

TEST_F(LayoutFixture, EveryControlSaysWhatItDoesAndItsCaptionTakesNoPress) {
    const struct {
        const char* path;
        const char* caption;
    } controls[] = {{"controls_bmx/SteerLeft", "<"},           {"controls_bmx/SteerRight", ">"},
                    {"controls_bmx/Pedal", "PEDAL"},           {"controls_bmx/Brake", "BRAKE"},
                    {"controls_shooter/Fire", "FIRE"},         {"controls_shooter/Reload", "RELOAD"},
                    {"controls_shooter/NextWeapon", "GUN >>"}, {"controls_shooter/MoveStick", "MOVE"},
                    {"controls_shooter/LookPad/Ring", "LOOK"}};
    for (const auto& c : controls) {
        Text* label = canvas->FindChild(c.path)->GetComponentInChildren<Text>();
        ASSERT_NE(label, nullptr) << c.path;
        EXPECT_EQ(label->text, c.caption) << c.path;
        // A caption that took raycasts would catch the press meant for the control beneath it.
        EXPECT_FALSE(label->raycastTarget) << c.path;
    }
    // The stick and the look pad draw rings, not blank squares.
    EXPECT_NE(canvas->FindChild("controls_shooter/MoveStick")->GetComponent<Image>()->texture, nullptr);
    // The ring is a child drawn over the look pad, so it must let the drag through to the pad.
    EXPECT_FALSE(canvas->FindChild("controls_shooter/LookPad/Ring")->GetComponent<Image>()->raycastTarget);

    // A finger on the fire caption fires; one on the look ring looks.
    riding->gameObject()->SetActive(false);
    FingerDown(1, Centre("controls_shooter/Fire"));
    EXPECT_TRUE(ReadShooterCommands().fire);
    FingerUp(1, Centre("controls_shooter/Fire"));
    Vec2 ring = Centre("controls_shooter/LookPad/Ring");
    FingerDown(2, ring);
    InputFeed::TouchMove(2, ring + Vec2(100, 0));
    engine.Step(1 / 60.f);
    EXPECT_GT(ReadShooterCommands().look.x, 0.0f);
}

}  // namespace
