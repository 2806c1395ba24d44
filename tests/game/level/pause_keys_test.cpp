/*
 * Feeds keys, pad buttons and focus changes into a running level and checks when it pauses,
 * resumes, locks the pointer or lets the bike ride. KeyedLevel adds an input system to the
 * gameplay fixture's engine, so that what a test writes to InputFeed takes effect when the next
 * frame is stepped. The objective comes first in each test, and StartPlay has to be called before
 * pausing or riding can work.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "tests/game/level/gameplay_fixture.h"

using namespace k9;
using k9test::GameplayFixture;

namespace {

// The engine is given a pointer to input, so the destructor takes the system out again while both
// still exist. Without that the engine would be left with a dangling pointer.
struct KeyedLevel {
    GameplayFixture f{{.withAds = true}};
    InputSystem input;
    KeyedLevel() { f.engine.AddSystem(&input); }
    ~KeyedLevel() { f.engine.RemoveSystem(&input); }
    game::UIScript& ui() { return f.ui(); }
    // The release gets a frame of its own, so the next Tap counts as a new press and not as a key
    // still held.
    void Tap(const std::function<void(bool)>& press) {
        press(true);
        f.Step();
        press(false);
        f.Step();
    }
};

using Press = std::function<void(bool)>;
// Each entry pairs a name for failure messages with a function that takes true for down and false
// for up.
const std::pair<const char*, Press> kBackPresses[] = {
    {"Escape / the phone's back key / pad B", [](bool down) { InputFeed::SetKey(Key::Escape, down); }},
    {"pad Start", [](bool down) { InputFeed::SetGamepadButton(GamepadButton::Start, down); }},
};

TEST(PauseKeys, BackKeysPauseAndResumeWithTheButtonsRequests) {
    for (const auto& [name, press] : kBackPresses) {
        KeyedLevel k;
        // The objective is a dialog: the back key leaves it alone.
        k.Tap(press);
        EXPECT_FALSE(k.f.Shown(k.ui().dia_pause)) << name;
        k.f.StartPlay();
        k.f.Step();
        k.f.ads().calls.clear();

        k.Tap(press);
        EXPECT_TRUE(k.f.Shown(k.ui().dia_pause)) << name;
        EXPECT_EQ(Time::timeScale, 0.0f) << name;
        EXPECT_TRUE(AudioListener::pause()) << name;
        const float pausedAt = k.ui().time;
        k.f.Advance(0.5f);
        EXPECT_EQ(k.ui().time, pausedAt) << name;

        // The same press now has to close the dialog, so its effect depends on whether the pause
        // is up.
        k.Tap(press);
        EXPECT_FALSE(k.f.Shown(k.ui().dia_pause)) << name;
        EXPECT_EQ(Time::timeScale, 1.0f) << name;
        EXPECT_FALSE(AudioListener::pause()) << name;
        // Exactly what the pause button and Resume ask for.
        EXPECT_EQ(k.f.ads().calls, (std::vector<std::string>{"ShowInterstitialAd(1)"})) << name;
    }
}

TEST(PauseKeys, LosingFocusPausesAndComingBackLeavesThePauseUp) {
    KeyedLevel k;
    InputFeed::SetFocused(false);
    k.f.Step();
    EXPECT_FALSE(k.f.Shown(k.ui().dia_pause)) << "nothing to pause under the objective";
    InputFeed::SetFocused(true);
    k.f.StartPlay();
    k.f.Step();
    k.f.ads().calls.clear();

    InputFeed::SetFocused(false);
    k.f.Step();
    EXPECT_TRUE(k.f.Shown(k.ui().dia_pause));
    EXPECT_EQ(Time::timeScale, 0.0f);
    InputFeed::SetFocused(true);
    // Regaining focus must not restart the clock by itself; the player has to resume.
    k.f.Advance(0.5f);
    EXPECT_TRUE(k.f.Shown(k.ui().dia_pause));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(k.f.ads().calls, (std::vector<std::string>{"ShowInterstitialAd(1)"}));
    // A blip shorter than a frame still counts.
    k.Tap([](bool) {});
    k.ui().Btn_Resume();
    // No frame runs between loss and return, so looking only at the current focus would miss it.
    // The loss has to be remembered until the next step.
    InputFeed::SetFocused(false);
    InputFeed::SetFocused(true);
    k.f.Step();
    EXPECT_TRUE(k.f.Shown(k.ui().dia_pause));
}

TEST(PauseKeys, OnFootTheMouseIsHeldForLookingUntilSomethingWantsThePointer) {
    KeyedLevel k;
    k.f.StartPlay();
    k.f.Step();
    EXPECT_FALSE(Input::cursorLocked()) << "riding needs no mouse look";
    // Activating this object puts the player on foot without playing up to that point.
    k.ui().stickman->SetActive(true);
    k.f.Step();
    EXPECT_TRUE(Input::cursorLocked());
    k.Tap(kBackPresses[0].second);
    EXPECT_FALSE(Input::cursorLocked()) << "the pause dialog wants the pointer";
    k.Tap(kBackPresses[0].second);
    EXPECT_TRUE(Input::cursorLocked());
    InputFeed::SetFocused(false);
    k.f.Step();
    EXPECT_FALSE(Input::cursorLocked()) << "another window has the mouse";
}

}  // namespace

TEST(PauseKeys, APedalHeldWhileTheObjectiveIsReadWaitsForOk) {
    KeyedLevel k;
    const Vec3 start = k.ui().bicycle->transform.position();
    // The key stays down from here on, so the ride after OK has to come from its held state and
    // not from a fresh press.
    InputFeed::SetKey(Key::W, true);
    k.f.Advance(1.0f);
    EXPECT_LT(glm::distance(k.ui().bicycle->transform.position(), start), 0.05f) << "rode off under the objective";
    k.f.StartPlay();
    k.f.Advance(1.0f);
    EXPECT_GT(glm::distance(k.ui().bicycle->transform.position(), start), 1.0f) << "the held pedal rides once OK is in";
    // InputFeed is reached through static calls, so the key is released here rather than left down
    // for whatever runs next.
    InputFeed::SetKey(Key::W, false);
}
