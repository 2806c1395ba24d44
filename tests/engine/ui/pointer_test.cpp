/*
 * Feeds mouse and touch input into the engine, steps frames and checks what the UI makes of it:
 * clicks, hit order, pointer events, where a press began and button states. The fixture's mouse
 * helpers feed a position or button and then run one frame themselves, while touch steps are fed
 * by hand and need their own Frame() call. A press and its release go into separate frames.
 * PointerLog stands in for a touch control and records what it is told, and TestButton counts
 * clicks, so most checks compare a log or a running count that carries on from earlier steps in
 * the same test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace k9;
using k9::testing::UiFixture;

namespace {

// A touch area that writes down every pointer event it gets.
class PointerLog : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    // One entry per event in arrival order, such as "down:0" for the first finger or "down:-1" for
    // the mouse.
    std::vector<std::string> events;
    // Filled in step with events, so data[i] belongs to events[i]. That holds only until a test
    // clears events alone, which leaves the older entries here.
    std::vector<PointerEventData> data;
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void Note(const char* what, const PointerEventData& e) {
        events.push_back(std::string(what) + ":" + std::to_string(e.pointerId));
        data.push_back(e);
    }
};

using S = std::vector<std::string>;

// The two buttons lie side by side: A spans x 100 to 200 and B spans 300 to 400, so x 250 falls in
// the gap between them.
TEST_F(UiFixture, AClickNeedsPressAndReleaseOverTheSameButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    TestButton a, b;
    MakeButton(a, canvas, "A", {100, 100}, {100, 50});
    MakeButton(b, canvas, "B", {300, 100}, {100, 50});
    const Vec2 onA{150, 125}, onB{350, 125}, offBoth{250, 125};

    MouseDown(onA);
    EXPECT_EQ(a.clicks, 0);  // a press alone does nothing
    MouseUp(onA);
    EXPECT_EQ(a.clicks, 1);

    // Two failed tries in a row: released over another button, then over nothing. The count stays
    // at 1 from the click above, and B gets no click for a release whose press began elsewhere.
    MouseDown(onA);
    MouseUp(onB);
    MouseDown(onA);
    MouseUp(offBoth);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 0);

    // Slipping off and back before letting go still counts.
    MouseDown(onA);
    MouseTo(offBoth);
    MouseTo(onA);
    MouseUp(onA);
    EXPECT_EQ(a.clicks, 2);

    // A finger works the same way.
    InputFeed::TouchDown(77, onB);
    // Touch feeds do not step the engine, so press and release each get a frame of their own.
    Frame();
    InputFeed::TouchUp(77, onB);
    Frame();
    EXPECT_EQ(b.clicks, 1);
}

// The small button sits inside the larger one and was made later, so it is on top at (200, 200).
// Whether it is interactable must decide only if it clicks, not if it covers.
TEST_F(UiFixture, AButtonThatIsNotClickableIgnoresAPress) {
    GameObject* canvas = MakeCanvas("Canvas");
    TestButton under, okay;
    MakeButton(under, canvas, "under", {100, 100}, {300, 300});
    MakeButton(okay, canvas, "btn_okay", {150, 150}, {100, 100});
    okay.button->interactable = false;
    const Vec2 onOkay{200, 200};

    MouseClick(onOkay);
    EXPECT_EQ(okay.clicks, 0);
    EXPECT_EQ(under.clicks, 0);  // the button still covers what lies under it
    EXPECT_TRUE(UISystem::IsPointerOverUi(kMousePointerId));

    // Made clickable while held: the press was already ignored.
    MouseDown(onOkay);
    // Being clickable at release is not enough, because the press counted for nothing when it
    // arrived.
    okay.button->interactable = true;
    MouseUp(onOkay);
    EXPECT_EQ(okay.clicks, 0);

    MouseClick(onOkay);
    EXPECT_EQ(okay.clicks, 1);

    // Made unclickable while held: no click either.
    MouseDown(onOkay);
    // The press was accepted this time, so this shows that interactable matters at release as
    // well.
    okay.button->interactable = false;
    MouseUp(onOkay);
    EXPECT_EQ(okay.clicks, 1);
    // Calling Click() directly is refused too, and the return value says so.
    EXPECT_FALSE(okay.button->Click());
}

// The fire button spans 1100 to 1220 by 100 to 220 on the canvas with the higher order, in front
// of a full-size button. onFire is its centre.
TEST_F(UiFixture, ALayoutScaledToZeroOrHiddenTakesNoInput) {
    GameObject* hud = MakeCanvas("UI Canvas", 0);
    TestButton behind;
    MakeButton(behind, hud, "behind", {0, 0}, {1280, 720});
    GameObject* controlsCanvas = MakeCanvas("controls canvas", 5);
    GameObject* controls = controlsCanvas->CreateChild("controls_shooter");
    TestButton fire;
    MakeButton(fire, controls, "fire", {1100, 100}, {120, 120});
    const Vec2 onFire{1160, 160};

    MouseClick(onFire);
    EXPECT_EQ(fire.clicks, 1);
    EXPECT_EQ(behind.clicks, 0);

    // The scale is set on the parent, not on the button, so the hit test has to take the whole
    // chain of transforms into account.
    controls->transform.localScale = {0, 0, 0};
    MouseClick(onFire);
    EXPECT_EQ(fire.clicks, 1);
    EXPECT_EQ(behind.clicks, 1);  // the vanished control no longer covers the panel behind
    EXPECT_EQ(UISystem::HitTest(onFire), behind.button->gameObject());

    // The controls are still scaled to zero, so with this canvas off nothing is left to hit at
    // that point.
    hud->SetActive(false);
    MouseClick(onFire);
    EXPECT_EQ(behind.clicks, 1);
    EXPECT_FALSE(UISystem::IsPointerOverUi(kMousePointerId));
    EXPECT_EQ(UISystem::HitTest(onFire), nullptr);
}

// Hit order is settled by canvas kind first, then by sortingOrder, then by place in the hierarchy.
// The camera canvas has the highest order, 50, and still loses to both overlay canvases.
TEST_F(UiFixture, TopmostElementTakesThePointer) {
    GameObject* low = MakeCanvas("low", 0);
    GameObject* camera = MakeCanvas("camera", 50, RenderMode::ScreenSpaceCamera);
    GameObject* high = MakeCanvas("high", 10);
    Image* lowImg = MakeImage(low, "lowImg", {0, 0}, {400, 400});
    Image* camImg = MakeImage(camera, "camImg", {0, 0}, {600, 600});
    Image* first = MakeImage(high, "first", {0, 0}, {200, 200});
    Image* later = MakeImage(high, "later", {100, 100}, {200, 200});
    Image* child = MakeImage(first->gameObject(), "child", {0, 0}, {50, 50});
    // Made last on the top overlay canvas, so it would win every case below if text took pointers.
    Text* label = MakeRect(high, "label", {0, 0}, {1280, 720})->AddComponent<Text>();
    label->text = "covers everything but takes no pointers";

    struct Case {
        Vec2 at;
        Component* want;
    };
    // The images start at the corner except "later", which spans 100 to 300. At (50, 150) that one
    // is missed and so is the child, which ends at 50. At (350, 350) both images of the high
    // canvas have ended, leaving the low canvas at order 0 to beat the camera canvas at 50. Only
    // the label lies at (900, 650).
    const Case cases[] = {
        {{150, 150}, later},                          // later sibling over earlier
        {{20, 20}, child},                            // child over its parent
        {{50, 150}, first},    {{350, 350}, lowImg},  // higher overlay canvas does not cover here
        {{500, 500}, camImg},                         // camera canvases sit under every overlay canvas
        {{900, 650}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UISystem::HitTest(c.at), c.want ? c.want->gameObject() : nullptr) << c.at.x << "," << c.at.y;

    // No frame runs between these changes and the checks, so HitTest has to read the current
    // values. With "later" out, the next one down at the same point is "first".
    later->raycastTarget = false;
    EXPECT_EQ(UISystem::HitTest({150, 150}), first->gameObject());
    later->raycastTarget = true;
    // Below the low canvas at order 0, so the whole high canvas now loses at a point it won
    // before.
    high->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(UISystem::HitTest({150, 150}), lowImg->gameObject());
}

// The log sits on the parent, which has no image of its own, so each event has to climb from the
// child that was hit.
TEST_F(UiFixture, PointerEventsReachTheHandlerAboveTheElementHit) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* area = MakeRect(canvas, "FixedTouchField", {600, 0}, {680, 720});
    auto* log = area->AddComponent<PointerLog>();
    MakeImage(area, "face", {0, 0}, {680, 720});  // what the pointer hits is the child

    // The feed's touch id, 100, is not what handlers see: they get a pointerId counted from 0,
    // hence "down:0" below.
    InputFeed::TouchDown(100, {700, 300});  // finger 0
    Frame();
    InputFeed::TouchMove(100, {720, 310});
    Frame();
    Frame();                              // held still: no drag
    InputFeed::TouchUp(100, {100, 310});  // released off the area: still told
    Frame();
    // One drag for the single move: neither the still frame nor the jump to x 100 on release adds
    // another.
    EXPECT_EQ(log->events, (S{"down:0", "drag:0", "up:0"}));
    EXPECT_EQ(log->data[0].position, Vec2(700, 300));
    // Movement since the frame before: 720 - 700 and 310 - 300.
    EXPECT_EQ(log->data[1].delta, Vec2(20, 10));
    // The press position is kept through the drag and the release, although the finger ended at
    // (100, 310).
    EXPECT_EQ(log->data[2].pressPosition, Vec2(700, 300));

    log->events.clear();
    MouseDown({1000, 100});
    MouseTo({1010, 100});
    MouseUp({1010, 100});
    EXPECT_EQ(log->events, (S{"down:-1", "drag:-1", "up:-1"}));

    log->events.clear();
    // A disabled component gets no events, though its object and the image under the pointer stay
    // active.
    log->SetEnabled(false);
    MouseClick({1000, 100});
    EXPECT_TRUE(log->events.empty());
}

// Each finger keeps its own pressed control, so the stick must see nothing of the second finger
// and the button must click while the first is still held.
TEST_F(UiFixture, TwoFingersPressTwoControlsAtOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* left = MakeRect(canvas, "stick", {0, 0}, {300, 300})->AddComponent<PointerLog>();
    left->gameObject()->AddComponent<Image>();
    TestButton fire;
    MakeButton(fire, canvas, "fire", {1100, 100}, {120, 120});

    InputFeed::TouchDown(1, {100, 100});
    Frame();
    // Both feeds land in one frame: a new press by one finger and a move by the other.
    InputFeed::TouchDown(2, {1150, 150});
    InputFeed::TouchMove(1, {120, 100});
    Frame();
    InputFeed::TouchUp(2, {1150, 150});
    Frame();
    InputFeed::TouchUp(1, {120, 100});
    Frame();
    EXPECT_EQ(left->events, (S{"down:0", "drag:0", "up:0"}));
    EXPECT_EQ(fire.clicks, 1);
}

// The first finger goes down on the button, which spans 0 to 200, and the second on open space.
// They become pointers 0 and 1.
TEST_F(UiFixture, LookControlsCanTellADragThatBeganOnTheUi) {
    GameObject* canvas = MakeCanvas("Canvas");
    TestButton jump;
    MakeButton(jump, canvas, "jump", {0, 0}, {200, 200});

    InputFeed::TouchDown(1, {100, 100});
    InputFeed::TouchDown(2, {800, 400});
    Frame();
    EXPECT_TRUE(UISystem::IsPointerOverUi(0));
    EXPECT_TRUE(UISystem::PressStartedOnUi(0));
    EXPECT_FALSE(UISystem::IsPointerOverUi(1));
    EXPECT_FALSE(UISystem::PressStartedOnUi(1));

    InputFeed::TouchMove(1, {600, 300});  // dragged off the button onto the view
    Frame();
    // IsPointerOverUi follows where the finger is now, while PressStartedOnUi remembers where it
    // went down and is cleared by the release.
    EXPECT_FALSE(UISystem::IsPointerOverUi(0));
    EXPECT_TRUE(UISystem::PressStartedOnUi(0));
    InputFeed::TouchUp(1, {600, 300});
    Frame();
    EXPECT_FALSE(UISystem::PressStartedOnUi(0));
    EXPECT_EQ(jump.clicks, 0);
}

// Pressed needs both a held press that began on the button and the pointer over it. Leaving while
// held shows Normal, and coming back restores Pressed.
TEST_F(UiFixture, ButtonStatesFollowTheMouse) {
    GameObject* canvas = MakeCanvas("Canvas");
    TestButton b;
    MakeButton(b, canvas, "Btn_Restart", {100, 100}, {100, 100});
    const Vec2 on{150, 150}, off{500, 500};

    MouseTo(off);
    EXPECT_EQ(b.button->state(), ButtonState::Normal);
    MouseTo(on);
    EXPECT_EQ(b.button->state(), ButtonState::Highlighted);
    MouseDown(on);
    EXPECT_EQ(b.button->state(), ButtonState::Pressed);
    MouseTo(off);
    EXPECT_EQ(b.button->state(), ButtonState::Normal);
    MouseTo(on);
    EXPECT_EQ(b.button->state(), ButtonState::Pressed);
    MouseUp(on);
    EXPECT_EQ(b.button->state(), ButtonState::Highlighted);
    b.button->interactable = false;
    // Read without another frame, so the state has to reflect interactable at once.
    EXPECT_EQ(b.button->state(), ButtonState::Disabled);
}

TEST_F(UiFixture, AClickActionMayHideItsOwnPanel) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(canvas, "dia_pause", {0, 0}, {1280, 720});
    TestButton resume;
    MakeButton(resume, panel, "Btn_Resume", {500, 300}, {200, 100});
    // Switches off the button's own parent while the click is still being handled, so the UI must
    // cope with the clicked object going inactive under it.
    resume.button->onClick.AddListener([panel] { panel->SetActive(false); });
    TestButton under;
    MakeButton(under, canvas, "under", {0, 0}, {1280, 720});
    // Made after the panel, it would otherwise cover it and take the first click.
    under.button->gameObject()->SetSiblingIndex(0);  // drawn first, below the panel

    MouseClick({600, 350});
    EXPECT_EQ(resume.clicks, 1);
    EXPECT_FALSE(panel->activeSelf());
    // Same point as before: with the panel hidden the click falls through to the button below.
    MouseClick({600, 350});
    EXPECT_EQ(under.clicks, 1);
}

// Systems run in the order they were added; the UI may come first and must still see this
// frame's input, and scripts must still see the key go down.
TEST(UiSystemOrder, UiRegisteredBeforeInputStillSeesThisFramesPress) {
    Engine engine;
    UISystem ui;
    InputSystem input;
    // The reverse of the order the fixture uses.
    engine.AddSystem(&ui);
    engine.AddSystem(&input);
    Scene& scene = engine.NewEmptyScene();
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = UiFixture::MakeRect(canvas, "b", {0, 0}, {100, 100});
    go->AddComponent<Image>();
    int clicks = 0;
    go->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    InputFeed::MoveMouseTo({50, 50});
    InputFeed::SetMouseButton(kMouseLeft, true);
    InputFeed::SetKey(Key::Escape, true);
    engine.Step(1 / 60.f);
    // The UI must not use up the press: scripts reading Input after the step still see both edges.
    EXPECT_TRUE(Input::GetMouseButtonDown(kMouseLeft));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    InputFeed::SetMouseButton(kMouseLeft, false);
    engine.Step(1 / 60.f);
    EXPECT_EQ(clicks, 1);
    // The engine was given pointers to these locals, which are destroyed before it, so they are
    // taken out first.
    engine.RemoveSystem(&input);
    engine.RemoveSystem(&ui);
}

}  // namespace
