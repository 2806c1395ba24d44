/*
 * Checks how an Image stores its fill fraction and how that fraction cuts what is drawn.
 * SetFillAmount clamps on the way in, and FilledRect and FilledUv then derive matching parts of
 * the rectangle and texture from the stored value, the fill method and the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/core.h"
#include "engine/ui/image.h"

using namespace k9;

namespace {

TEST(ImageFill, FillFractionIsClampedIntoZeroToOneWhenSet) {
    Engine engine;
    Image* bar = engine.NewEmptyScene().CreateObject("soundB")->AddComponent<Image>();
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own case because comparisons with it are false, so a plain clamp could let it
    // through; it must end up as 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.1f, 0.0f},
        {1.1f, 1.0f},   {inf, 1.0f},  {-inf, 0.0f}, {std::nanf(""), 0.0f},
    };
    for (auto [set, want] : cases) {
        bar->SetFillAmount(set);
        EXPECT_EQ(bar->fillAmount(), want) << "set " << set;
    }
    // Stepping a level meter past its end stays at the end.
    bar->SetFillAmount(0.9f);
    bar->SetFillAmount(bar->fillAmount() + 0.2f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
}

TEST(ImageFill, FillCutsTheRectangleAndItsTextureTogether) {
    Engine engine;
    Image* img = engine.NewEmptyScene().CreateObject("bar")->AddComponent<Image>();
    img->SetFillAmount(0.25f);
    const Rect full{100, 50, 400, 20};
    struct Case {
        FillMethod method;
        FillOrigin origin;
        Rect rect, uv;
    };
    // An End origin moves the start by the unfilled part: x = 100 + 0.75 * 400 = 400, and y = 50 +
    // 0.75 * 20 = 65. The uv offset is the same 0.75, which keeps the visible texels where they
    // were at full fill.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Start, {100, 50, 100, 20}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, FillOrigin::End, {400, 50, 100, 20}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, FillOrigin::Start, {100, 50, 400, 5}, {0, 0, 1, 0.25f}},
        {FillMethod::Vertical, FillOrigin::End, {100, 65, 400, 5}, {0, 0.75f, 1, 0.25f}},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        EXPECT_EQ(img->FilledRect(full), c.rect);
        EXPECT_EQ(img->FilledUv(), c.uv);
    }
}

}  // namespace
