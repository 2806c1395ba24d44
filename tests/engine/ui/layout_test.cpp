/*
 * Checks the path from a RectTransform's anchors, pivot, offset and size to canvas units, and from
 * there to screen pixels and pointer hits. The canvas tests fix the scale and the area it leaves;
 * the fixture tests then place elements and compare rectangles worked out by hand. Coordinates
 * start at the bottom left with y pointing up. Screen size is shared state that the rectangles are
 * computed from when asked, so the same element gives new pixels after a resize without being
 * touched.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace k9;
using k9::testing::UiFixture;

namespace {

// Compares field by field with float tolerance, since scaled values are seldom exact; the label
// tells which table row failed.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

TEST(CanvasScaling, TheCanvasGrowsAlongTheLongerAxisToTheScreenEdges) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 area;  // canvas units
    };
    // The smaller of the two axis ratios is the scale, so the reference area fits, and the area is
    // the screen divided by it. For 2400x1080 the ratios are 1.875 and 1.5, giving 1.5 and a width
    // of 2400 / 1.5 = 1600. A zero screen cannot be divided by a zero scale, hence the fallback to
    // the reference.
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},
        {{1920, 1080}, 1.5f, {1280, 720}},
        {{2400, 1080}, 1.5f, {1600, 720}},           // a 20:9 phone: wider
        {{1024, 768}, 0.8f, {1280, 960}},            // 4:3: taller
        {{720, 1280}, 0.5625f, {1280, 2275.5557f}},  // portrait
        {{0, 0}, 0.0f, {1280, 720}},                 // a minimised window keeps the reference
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Canvas::ScaleFor({1280, 720}, c.screen), c.scale);
        EXPECT_FLOAT_EQ(Canvas::AreaFor({1280, 720}, c.screen).x, c.area.x);
        EXPECT_FLOAT_EQ(Canvas::AreaFor({1280, 720}, c.screen).y, c.area.y);
    }
}

TEST_F(UiFixture, ElementsFollowTheEdgeTheyAreAnchoredToAndTakePointersThere) {
    GameObject* canvas = MakeCanvas("Canvas");
    TestButton ok;
    MakeButton(ok, canvas, "BtnOk", {10, 20}, {200, 100});
    auto* rt = ok.button->GetComponent<RectTransform>();
    TestButton corner;
    MakeButton(corner, canvas, "BtnCorner", {0, 0}, {100, 50});
    auto* crt = corner.button->GetComponent<RectTransform>();
    // Anchors and pivot all sit on the top-right corner, so the offset is the gap between the two
    // corners. At 2400x1080 the canvas is 1600 wide, and the left edge is (1600 - 10 - 100) * 1.5
    // = 2235.
    crt->anchorMin = crt->anchorMax = crt->pivot = {1, 1};
    crt->anchoredPosition = {-10, -10};

    struct Case {
        int w, h;
        Rect screen, cornerScreen;
    };
    const Case cases[] = {
        {1280, 720, {10, 20, 200, 100}, {1170, 660, 100, 50}},
        {1920, 1080, {15, 30, 300, 150}, {1755, 990, 150, 75}},
        {2400, 1080, {15, 30, 300, 150}, {2235, 990, 150, 75}},
        {1000, 1000, {7.8125f, 15.625f, 156.25f, 78.125f}, {914.0625f, 953.125f, 78.125f, 39.0625f}},
    };
    // The click counts are not reset between sizes, so the expected totals run on through the
    // loop.
    int expectedClicks = 0, cornerClicks = 0;
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        ExpectRect(rt->GetCanvasRect(), {10, 20, 200, 100}, "canvas units do not change");
        ExpectRect(rt->GetScreenRect(), c.screen, "screen pixels");
        ExpectRect(crt->GetScreenRect(), c.cornerScreen, "the top-right corner stays at the screen's corner");
        MouseClick(c.screen.center());
        EXPECT_EQ(ok.clicks, ++expectedClicks) << c.w << "x" << c.h;
        // Just outside the button's left edge in screen pixels.
        MouseClick({c.screen.x - 1, c.screen.center().y});
        EXPECT_EQ(ok.clicks, expectedClicks);
        MouseClick(c.cornerScreen.center());
        EXPECT_EQ(corner.clicks, ++cornerClicks) << c.w << "x" << c.h;
    }
}

TEST_F(UiFixture, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    GameObject* canvas = MakeCanvas("Canvas");
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect want;
    };
    // sizeDelta is added to the span between the anchors: a full stretch with -20 is 1280 - 20 =
    // 1260 wide. The position moves the pivot from its anchor point: the top-right case starts at
    // x = 1280 - 20 - 80 = 1180.
    const Case cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {"top-right corner, pivot on the corner", {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {80, 40}, {1180, 670, 80, 40}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretch with 10 inset all round", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
        {"bottom bar stretched in x", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5, 1280, 60}},
    };
    for (const Case& c : cases) {
        GameObject* go = canvas->CreateChild(c.what);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(rt->GetCanvasRect(), c.want, c.what);
    }

    auto* inset = canvas->CreateChild("inset")->AddComponent<RectTransform>();
    // The first pair insets left and bottom, the second right and top: 1280 - 10 - 30 = 1240 wide
    // and 720 - 20 - 40 = 660 high.
    inset->SetStretch({10, 20}, {30, 40});
    ExpectRect(inset->GetCanvasRect(), {10, 20, 1240, 660}, "SetStretch");
}

TEST_F(UiFixture, LocalScaleScalesAnElementAndItsChildrenAboutThePivot) {
    GameObject* canvas = MakeCanvas("Canvas");
    // A 400x200 panel centred on the canvas, scaled to half: 200x100 about its centre.
    GameObject* panel = canvas->CreateChild("panel");
    auto* prt = panel->AddComponent<RectTransform>();
    prt->sizeDelta = {400, 200};
    // The pivot stays at 640, 360 while the size halves, so the left edge is 640 - 100 = 540.
    panel->transform.localScale = {0.5f, 0.5f, 1};
    ExpectRect(prt->GetCanvasRect(), {540, 310, 200, 100}, "panel");

    // A child in the panel's top-right quarter shrinks and moves with it.
    GameObject* child = panel->CreateChild("child");
    auto* crt = child->AddComponent<RectTransform>();
    crt->anchorMin = {0.5f, 0.5f};
    crt->anchorMax = {1, 1};
    crt->sizeDelta = {0, 0};
    // Before scaling, the quarter is 200x100 with its corner on the panel's centre. That corner is
    // the point being scaled about, so it stays put and the size halves.
    ExpectRect(crt->GetCanvasRect(), {640, 360, 100, 50}, "child");

    // An object without a rectangle in between fills its parent and still passes its scale on.
    GameObject* holder = child->CreateChild("holder");
    holder->transform.localScale = {2, 2, 1};
    auto* leaf = UiFixture::MakeRect(holder, "leaf", {0, 0}, {10, 10})->GetComponent<RectTransform>();
    // The holder doubles the child's 100x50 about its centre at 690, 385, which puts its
    // lower-left corner at 590, 335. The scales multiply to 0.5 * 2 = 1, so the leaf keeps its
    // 10x10 size.
    ExpectRect(leaf->GetCanvasRect(), {590, 335, 10, 10}, "leaf under a plain holder");

    // A zero scale must reach every depth, including through the holder, and give empty
    // rectangles.
    panel->transform.localScale = {0, 0, 0};
    EXPECT_TRUE(prt->GetCanvasRect().empty());
    EXPECT_TRUE(crt->GetScreenRect().empty());
    EXPECT_TRUE(leaf->GetScreenRect().empty());
}

}  // namespace
