/*
 * Checks text drawing from a shared glyph atlas. FontLibrary supplies a font for a size and
 * weight, GlyphAtlas rasterises each needed glyph once, LayoutText places glyphs and adds new ones
 * to the atlas, and Compose turns a layout into an image. FontLibrary::Render, which draws a
 * string in one go, serves as the reference picture. GlTextCache is tested on top of this with a
 * hidden window, where the concern is how often textures are uploaded.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/assets.h"
#include "engine/platform/font_library.h"
#include "engine/platform/gl_text_cache.h"
#include "engine/platform/glyph_atlas.h"
#include "engine/platform/sdl_platform.h"

using namespace k9;
using namespace k9::platform;

namespace {

struct TextAtlasFixture : ::testing::Test {
    // The fonts are loaded through Assets, so the root must be set before a test constructs its
    // FontLibrary.
    void SetUp() override { Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets"); }
};

// Alpha of a pixel, 0 outside the image.
int AlphaAt(const TextImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 0;
    // Four bytes per pixel, alpha last. The casts to size_t keep the index from being computed in
    // int.
    return img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3];
}

// The cases cover kerning pairs, wrapping, explicit line breaks, the three alignments and
// multi-byte UTF-8. The total alpha difference must stay below 12 percent of the reference's total
// alpha, so long and short strings are held to the same standard.
TEST_F(TextAtlasFixture, AtlasDrawsWhatTheWholeStringPathDrew) {
    struct Case {
        const char* text;
        int px;
        bool bold;
        int wrap;
        TextAlign align;
    };
    const Case cases[] = {
        {"Play", 32, true, 0, TextAlign::Left},
        {"AVATAR To Wolves, jumpy 'quotes'", 24, false, 0, TextAlign::Left},
        {"00:59", 40, true, 0, TextAlign::Center},
        {"A child has been kidnapped downtown. Ride behind your dog to the hideout.", 22, false, 300, TextAlign::Left},
        {"Coins: 1550\nLevel 3", 18, false, 400, TextAlign::Center},
        {"Gun shop", 20, true, 260, TextAlign::Right},
        {"K\xC3\xB6ln caf\xC3\xA9 \xE2\x82\xAC 5", 26, false, 0, TextAlign::Left},
    };
    FontLibrary fonts;
    ASSERT_TRUE(fonts.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextImage before = fonts.Render(c.text, c.px, c.bold, c.wrap, c.align);
        // A new atlas per case, because an atlas belongs to one font at one size and weight.
        GlyphAtlas atlas(fonts.FontAt(c.px, c.bold));
        // The string path does not kern, so the comparison does not either.
        TextImage after = Compose(atlas, LayoutText(atlas, c.text, c.wrap, c.align, false));
        EXPECT_NEAR(after.width, before.width, 2);
        EXPECT_EQ(after.height, before.height);
        // Sub-pixel placement in the shaper moves an edge by a pixel here and there, never a glyph.
        int64_t diff = 0, ink = 0;
        // Walks the reference image only. Where the other image is narrower AlphaAt gives 0, so
        // missing ink counts as a difference.
        for (int y = 0; y < before.height; ++y)
            for (int x = 0; x < before.width; ++x) {
                ink += AlphaAt(before, x, y);
                diff += std::abs(AlphaAt(before, x, y) - AlphaAt(after, x, y));
            }
        // A blank reference would make the ratio below meaningless, with a division by zero.
        ASSERT_GT(ink, 0);
        EXPECT_LT(double(diff) / double(ink), 0.12) << "coverage differs by " << diff << " of " << ink;
    }
}

TEST_F(TextAtlasFixture, KerningPullsPairsTogetherAndLeavesOthers) {
    // Declared before the atlas so that it is destroyed after it; the atlas is built on a font
    // obtained from this library.
    FontLibrary fonts;
    GlyphAtlas atlas(fonts.FontAt(32, false));
    // The last argument switches kerning and is on by default. Pairs such as AV move closer
    // together, while "mill" has no pair to adjust and keeps its width.
    EXPECT_LT(LayoutText(atlas, "AVATAR To", 0, TextAlign::Left).width,
              LayoutText(atlas, "AVATAR To", 0, TextAlign::Left, false).width);
    EXPECT_EQ(LayoutText(atlas, "mill", 0, TextAlign::Left).width,
              LayoutText(atlas, "mill", 0, TextAlign::Left, false).width);
}

TEST_F(TextAtlasFixture, RepeatedGlyphsAddNothingToTheAtlas) {
    FontLibrary fonts;
    GlyphAtlas atlas(fonts.FontAt(24, false));
    int y0, y1;
    bool grown;
    LayoutText(atlas, "Objective: ride", 0, TextAlign::Left);
    // TakeDirty reports the rows changed since the last call and resets them. Taking them here
    // means later calls show only what was added afterwards.
    EXPECT_TRUE(atlas.TakeDirty(&y0, &y1, &grown));
    const int glyphs = atlas.glyphCount();
    // The same letters again, in any order: nothing to upload.
    LayoutText(atlas, "ride: Objective", 0, TextAlign::Left);
    LayoutText(atlas, "Objective: ride", 0, TextAlign::Left);
    EXPECT_FALSE(atlas.TakeDirty(&y0, &y1, &grown));
    EXPECT_EQ(atlas.glyphCount(), glyphs);
    // One new letter uploads only the rows it went to.
    LayoutText(atlas, "Objective: ride!", 0, TextAlign::Left);
    ASSERT_TRUE(atlas.TakeDirty(&y0, &y1, &grown));
    EXPECT_FALSE(grown);
    // The added glyph may mark about its own height at size 24, not the whole atlas.
    EXPECT_LE(y1 - y0, 32);
}

TEST_F(TextAtlasFixture, RepeatedStringsUploadNothingToTheGpu) {
    // Without a display SDL's offscreen driver is used. The final 0 leaves SDL_VIDEODRIVER alone
    // if it is already set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlPlatform platform;
    PlatformConfig config;
    config.window.hidden = true;
    config.audio = false;
    std::string why;
    if (!platform.Open(config, &why)) GTEST_SKIP() << "no GL window: " << why;
    GlTextCache& texts = platform.renderer().texts();
    GlText first = texts.Get("Time 01:59", 28, true, 400, TextAlign::Center);
    ASSERT_NE(first.texture, 0u);
    // The count after the first string is the baseline, since that string had to upload its
    // glyphs.
    const int uploads = texts.stats().uploads;
    EXPECT_GE(uploads, 1);
    // The clock ticking over uses the same glyphs and the same texture.
    for (const char* t : {"Time 01:59", "Time 01:19", "Time 00:55", "Time 09:10"}) {
        GlText again = texts.Get(t, 28, true, 400, TextAlign::Center);
        EXPECT_EQ(again.texture, first.texture);
    }
    EXPECT_EQ(texts.stats().uploads, uploads);
    EXPECT_EQ(texts.atlasCount(), 1);
    platform.Close();
}

TEST_F(TextAtlasFixture, ManyGlyphsGrowTheAtlasWithoutMovingOldOnes) {
    FontLibrary fonts;
    GlyphAtlas atlas(fonts.FontAt(64, true));
    // Kept as a copy from before the growth, to compare with the position afterwards.
    const AtlasGlyph first = atlas.Glyph(U'A');
    std::string all;
    // The 94 printable ASCII characters without the space, followed by 12 accented letters in
    // UTF-8, at a size that cannot fit in the initial height.
    for (char32_t c = 0x21; c < 0x7F; ++c) all += char(c);
    all += "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xA0\xC3\xA7";
    LayoutText(atlas, all, 0, TextAlign::Left);
    EXPECT_GT(atlas.height(), 64);
    const AtlasGlyph again = atlas.Glyph(U'A');
    // Layouts made earlier hold atlas positions, so growing must not move a glyph or they would
    // draw the wrong part.
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    // Its pixels are still where they were.
    int ink = 0;
    // Coverage holds one byte per pixel in rows of the atlas width. Matching coordinates alone
    // would not show that the pixels were carried over when it grew.
    for (int y = 0; y < again.h; ++y)
        for (int x = 0; x < again.w; ++x)
            ink += atlas.coverage()[size_t(again.y + y) * size_t(atlas.width()) + size_t(again.x + x)];
    EXPECT_GT(ink, 0);
}

TEST_F(TextAtlasFixture, MissingFontLogsAndDrawsNothing) {
    FontLibrary fonts("fonts/NoSuchFace.ttf", "fonts/NoSuchFace-Bold.ttf");
    EXPECT_FALSE(fonts.ok());
    EXPECT_EQ(fonts.FontAt(20, true), nullptr);
    // A failed font gives an empty image, so callers can draw text without checking for the font
    // first.
    EXPECT_EQ(fonts.Render("Play", 20).width, 0);
}

}  // namespace
