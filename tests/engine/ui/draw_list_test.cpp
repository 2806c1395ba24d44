/*
 * Builds canvases through the UiFixture helpers, asks CollectUiDrawList for the resulting items
 * and checks them as plain data, so no pixels are compared. Elements are placed in canvas units of
 * a 1280x720 reference, while the expected rectangles and font sizes are in screen pixels. The
 * first test covers canvas order, which elements yield items and what those items carry; the
 * second covers the tint a pressed button gives its image. A list is a snapshot, so it has to be
 * collected again after the scene changes.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace k9;
using k9::testing::UiFixture;

namespace {

TEST_F(UiFixture, DrawListPaintsCanvasesBackToFrontWithWhatEachElementShows) {
    // Creation order is hud, menu, top, but the expected order is menu, top, hud. The higher
    // number moves hud last, and menu and top tie at 0, so the render mode has to separate them.
    GameObject* hud = MakeCanvas("UI Canvas", 1);
    GameObject* menu = MakeCanvas("Canvas", 0, RenderMode::ScreenSpaceCamera);
    GameObject* top = MakeCanvas("top", 0);

    Image* backdrop = MakeImage(menu, "backdrop", {0, 0}, {1280, 720});
    backdrop->texture = Texture2D::Solid({0, 0, 1, 1});
    Image* bar = MakeImage(hud, "pBar", {100, 10}, {400, 20});
    bar->color = {0, 1, 0, 1};
    bar->SetFillAmount(0.5f);
    Text* time = MakeRect(hud, "timeText", {1100, 680}, {160, 30})->AddComponent<Text>();
    time->text = "01:05";
    time->fontSize = 24;
    time->alignment = TextAnchor::MiddleRight;
    time->bold = true;
    // Zero alpha, an empty string and a zero fill are three separate reasons for an element to
    // yield no item.
    MakeImage(hud, "invisible", {0, 0}, {50, 50})->color = {1, 1, 1, 0};
    MakeRect(hud, "empty label", {0, 0}, {50, 50})->AddComponent<Text>();
    MakeImage(hud, "empty bar", {0, 0}, {50, 50})->SetFillAmount(0);
    TestButton ok;
    MakeButton(ok, top, "BtnOk", {600, 300}, {80, 40});
    ok.button->interactable = false;

    // 1920 / 1280 and 1080 / 720 both give a scale of 1.5.
    Screen::SetSize(1920, 1080);
    auto list = CollectUiDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].canvas->gameObject(), menu);  // camera canvas under overlay ones
    EXPECT_EQ(list[1].canvas->gameObject(), top);
    EXPECT_EQ(list[2].canvas->gameObject(), hud);
    EXPECT_EQ(list[0].renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_FLOAT_EQ(list[2].scaleFactor, 1.5f);

    ASSERT_EQ(list[0].items.size(), 1u);
    EXPECT_EQ(list[0].items[0].texture, backdrop->texture);
    EXPECT_EQ(list[0].items[0].drawRect, (Rect{0, 0, 1920, 1080}));

    ASSERT_EQ(list[1].items.size(), 1u);
    const UiDrawItem& face = list[1].items[0];
    EXPECT_TRUE(face.isButton);
    EXPECT_EQ(face.buttonState, ButtonState::Disabled);
    EXPECT_EQ(face.color, ok.button->colors.disabled);

    ASSERT_EQ(list[2].items.size(), 2u);  // the invisible, empty and unfilled ones are left out
    const UiDrawItem& fill = list[2].items[0];
    EXPECT_EQ(fill.object, bar->gameObject());
    EXPECT_EQ(fill.kind, UiDrawKind::Image);
    // The screen rectangle ignores the fill: {100, 10, 400, 20} times 1.5. The draw rectangle and
    // uv below are both halved in width, so the texture is cut rather than squeezed.
    EXPECT_EQ(fill.screenRect, (Rect{150, 15, 600, 30}));
    EXPECT_EQ(fill.drawRect, (Rect{150, 15, 300, 30}));
    EXPECT_EQ(fill.uv, (Rect{0, 0, 0.5f, 1}));
    EXPECT_EQ(fill.color, (Color{0, 1, 0, 1}));
    const UiDrawItem& label = list[2].items[1];
    EXPECT_EQ(label.kind, UiDrawKind::Text);
    EXPECT_EQ(label.text, "01:05");
    // Font size scales with the canvas: 24 * 1.5 = 36.
    EXPECT_FLOAT_EQ(label.fontPixels, 36);
    EXPECT_EQ(label.alignment, TextAnchor::MiddleRight);
    EXPECT_TRUE(label.bold);

    // An inactive object and a disabled Canvas component must both remove the canvas from the
    // list.
    hud->SetActive(false);
    top->GetComponent<Canvas>()->SetEnabled(false);
    list = CollectUiDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].canvas->gameObject(), menu);
}

TEST_F(UiFixture, DrawListTintsAButtonFaceByItsState) {
    GameObject* canvas = MakeCanvas("Canvas");
    TestButton b;
    MakeButton(b, canvas, "Play", {100, 100}, {100, 100});
    b.button->GetComponent<Image>()->color = {1, 0.5f, 0, 1};
    b.button->colors.pressed = {0.5f, 0.5f, 0.5f, 1};

    // The button is held, not clicked, because a release before collecting would end the pressed
    // state.
    MouseDown({150, 150});
    auto list = CollectUiDrawList();
    ASSERT_EQ(list.at(0).items.size(), 1u);
    EXPECT_EQ(list[0].items[0].buttonState, ButtonState::Pressed);
    // Image colour and state tint multiply per channel: green is 0.5 * 0.5 = 0.25.
    EXPECT_EQ(list[0].items[0].color, (Color{0.5f, 0.25f, 0, 1}));
}

}  // namespace
