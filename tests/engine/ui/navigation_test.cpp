#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_navigation.h"
#include "tests/engine/ui/ui_fixture.h"

namespace k9::testing {
namespace {

// A menu of three buttons in a column with a row of two under it, and a
// dialog (a shade with its own two buttons) that can be opened over it.
struct NavMenu : UiFixture {
    TestButton play, shop, settings, left, right, yes, no;
    GameObject* dialog = nullptr;
    NavMenu() {
        GameObject* menu = MakeCanvas("Menu", 0);
        MakeButton(play, menu, "Play", {540, 520}, {200, 80});
        MakeButton(shop, menu, "Shop", {540, 400}, {200, 80});
        MakeButton(settings, menu, "Settings", {540, 280}, {200, 80});
        MakeButton(left, menu, "Left", {400, 120}, {200, 80});
        MakeButton(right, menu, "Right", {700, 120}, {200, 80});
        dialog = MakeCanvas("Dialog", 5);
        MakeImage(dialog, "Shade", {0, 0}, {1280, 720});
        MakeButton(yes, dialog, "Yes", {400, 300}, {200, 80});
        MakeButton(no, dialog, "No", {700, 300}, {200, 80});
        dialog->SetActive(false);
        Frame();
    }
    void Tap(const std::function<void(bool)>& press) {
        press(true);
        Frame();
        press(false);
        Frame();
    }
    static std::function<void(bool)> K(Key k) {
        return [k](bool d) { InputFeed::SetKey(k, d); };
    }
    static std::function<void(bool)> P(GamepadButton b) {
        return [b](bool d) { InputFeed::SetGamepadButton(b, d); };
    }
    std::string Focus() const { return UISystem::Focused() ? UISystem::Focused()->name : "none"; }
};

TEST_F(NavMenu, KeysAndPadMoveAVisibleFocusAndPressTheFocusedButton) {
    struct Way {
        const char* name;
        std::function<void(bool)> down, up, right, press;
    };
    const Way ways[] = {
        {"keyboard", K(Key::DownArrow), K(Key::UpArrow), K(Key::RightArrow), K(Key::Return)},
        {"pad", P(GamepadButton::DPadDown), P(GamepadButton::DPadUp), P(GamepadButton::DPadRight), P(GamepadButton::A)},
    };
    InputFeed::SetGamepadConnected(true);
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        UISystem::Current()->SetNavigationEnabled(true);
        EXPECT_EQ(Focus(), "none") << "no focus is drawn until a key asks for it";
        Tap(w.down);
        EXPECT_EQ(Focus(), "Play") << "the first press shows the focus on the first button";
        Tap(w.down);
        EXPECT_EQ(Focus(), "Shop");
        Tap(w.down);
        Tap(w.down);
        EXPECT_EQ(Focus(), "Left") << "down from the column lands on the nearer of the row";
        Tap(w.right);
        EXPECT_EQ(Focus(), "Right");
        Tap(w.right);
        EXPECT_EQ(Focus(), "Right") << "nothing further right";
        Tap(w.up);
        Tap(w.up);
        EXPECT_EQ(Focus(), "Shop");
        Tap(w.press);
        EXPECT_EQ(shop.clicks, 1);
        EXPECT_EQ(play.clicks + settings.clicks, 0);

        // The focus is drawn as a frame in the button's canvas, and its button looks highlighted.
        int frames = 0;
        for (const UiCanvasDraw& c : CollectUiDrawList())
            for (const UiDrawItem& item : c.items)
                frames += item.isFocusFrame && item.object == shop.button->gameObject();
        EXPECT_EQ(frames, 4);
        EXPECT_EQ(shop.button->state(), ButtonState::Highlighted);

        // A dialog keeps the focus inside it; closing it gives the menu back.
        dialog->SetActive(true);
        Tap(w.down);
        EXPECT_TRUE(Focus() == "Yes" || Focus() == "No") << Focus();
        Tap(w.right);
        EXPECT_EQ(Focus(), "No");
        Tap(w.press);
        EXPECT_EQ(no.clicks, 1);
        dialog->SetActive(false);
        shop.clicks = no.clicks = 0;
        MouseClick({10, 10});  // pointing again hides the focus
        EXPECT_EQ(Focus(), "none");
    }
}

TEST_F(NavMenu, TabWalksReadingOrderAndALoneButtonTakesEnterAtOnce) {
    Tap(K(Key::Tab));
    EXPECT_EQ(Focus(), "Play");
    for (const char* next : {"Shop", "Settings", "Left", "Right", "Play"}) {
        Tap(K(Key::Tab));
        EXPECT_EQ(Focus(), next);
    }
    InputFeed::SetKey(Key::LeftShift, true);
    Tap(K(Key::Tab));
    InputFeed::SetKey(Key::LeftShift, false);
    EXPECT_EQ(Focus(), "Right");

    // Enter with no focus shown only shows it, so a stray press never picks for the player...
    MouseClick({10, 10});
    Tap(K(Key::Return));
    EXPECT_EQ(play.clicks + right.clicks, 0);
    EXPECT_NE(Focus(), "none");
    // ...unless one button is all there is (an objective's OK).
    no.button->interactable = false;
    dialog->SetActive(true);
    MouseClick({10, 10});
    Tap(K(Key::Return));
    EXPECT_EQ(yes.clicks, 1);
}

TEST_F(NavMenu, TheStickMovesOncePerPushAndNavigationCanBeSwitchedOff) {
    InputFeed::SetGamepadConnected(true);
    Tap(K(Key::DownArrow));
    ASSERT_EQ(Focus(), "Play");
    InputFeed::SetGamepadAxis(GamepadAxis::LeftY, -0.9f);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Focus(), "Shop") << "held down: one step";
    InputFeed::SetGamepadAxis(GamepadAxis::LeftY, 0);
    Frame();
    InputFeed::SetGamepadAxis(GamepadAxis::LeftY, -0.9f);
    Frame();
    EXPECT_EQ(Focus(), "Settings");
    InputFeed::SetGamepadAxis(GamepadAxis::LeftY, 0);

    UISystem::SetNavigationEnabled(false);  // a level being played takes the keys
    Tap(K(Key::DownArrow));
    Tap(K(Key::Return));
    EXPECT_EQ(Focus(), "none");
    EXPECT_EQ(settings.clicks + left.clicks, 0);
    UISystem::SetNavigationEnabled(true);
}

}  // namespace
}  // namespace k9::testing
