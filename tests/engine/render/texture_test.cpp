#include <gtest/gtest.h>

#include "engine/render/texture.h"

using namespace k9;

TEST(Texture2D, PixelsRoundTripFromTheBottomLeftAndApplyBumpsTheVersion) {
    Texture2D t(8, 4, "atlas");
    uint64_t v0 = t.version();
    t.SetPixel(0, 0, Color{1, 0, 0, 1});
    t.SetPixel(7, 3, Color{0, 0, 1, 0.5f});
    EXPECT_EQ(t.version(), v0);  // nothing reaches the renderer before Apply
    t.Apply();
    EXPECT_EQ(t.version(), v0 + 1);

    EXPECT_EQ(t.GetPixel(0, 0), (Color{1, 0, 0, 1}));
    Color top = t.GetPixel(7, 3);
    EXPECT_FLOAT_EQ(top.b, 1);
    EXPECT_NEAR(top.a, 0.5f, 1.0f / 255);
    // Row 0 is the first row of the upload buffer.
    EXPECT_EQ(t.rgba()[0], 255);
    EXPECT_EQ(t.rgba()[1], 0);
    size_t last = (size_t(3) * 8 + 7) * 4;
    EXPECT_EQ(t.rgba()[last + 2], 255);
}

TEST(Texture2D, OutOfRangeWritesAreIgnoredAndReadsClampToTheEdge) {
    Texture2D t(2, 2);
    t.Fill(Color::Black());
    t.SetPixel(-1, 0, Color::White());
    t.SetPixel(2, 1, Color::White());
    for (const Color& c : t.GetPixels(0, 0, 2, 2)) EXPECT_EQ(c, Color::Black());
    t.SetPixel(1, 1, Color{0, 1, 0, 1});
    EXPECT_EQ(t.GetPixel(5, 9), (Color{0, 1, 0, 1}));
}

// Cutting a frame out of an atlas: a block read from one texture written into another.
TEST(Texture2D, BlockCopyKeepsRowOrder) {
    Texture2D atlas(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) atlas.SetPixel(x, y, Color{x / 3.0f, y / 3.0f, 0, 1});
    auto block = atlas.GetPixels(2, 2, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    Texture2D frame(2, 2);
    frame.SetPixels(0, 0, 2, 2, block);
    frame.Apply();
    EXPECT_EQ(frame.GetPixel(0, 0), atlas.GetPixel(2, 2));
    EXPECT_EQ(frame.GetPixel(1, 0), atlas.GetPixel(3, 2));
    EXPECT_EQ(frame.GetPixel(0, 1), atlas.GetPixel(2, 3));
    // A short pixel list changes nothing.
    frame.SetPixels(0, 0, 2, 2, {Color::White()});
    EXPECT_EQ(frame.GetPixel(0, 0), atlas.GetPixel(2, 2));
}
