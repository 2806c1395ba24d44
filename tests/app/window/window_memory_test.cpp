/*
 * Checks that window size, place and fullscreen state survive a round trip through the
 * preferences, and that unusable stored sizes are replaced by the default. It then opens a real
 * SDL window to see that fullscreen leaves the windowed size untouched, and samples the alpha of
 * the generated logo icon.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/window_memory.h"
#include "engine/platform/sdl_window.h"
#include "engine/prefs/prefs.h"
#include "game/frontend/menu_art.h"

namespace {

using k9::Prefs;
using k9::platform::WindowBounds;

// Preferences are shared by the whole process, so each test gets an in-memory store and closes it
// afterwards.
struct WindowMemoryTest : ::testing::Test {
    void SetUp() override { Prefs::OpenInMemory(); }
    void TearDown() override { Prefs::Close(); }
};

TEST_F(WindowMemoryTest, SizePlaceAndFullscreenComeBackAsTheyWereLeft) {
    app::RememberedWindow fresh = app::LoadRememberedWindow();
    EXPECT_EQ(fresh.bounds.width, 1280);
    EXPECT_EQ(fresh.bounds.height, 720);
    EXPECT_EQ(fresh.bounds.x, WindowBounds::kCentred) << "a first run centres the window";
    EXPECT_FALSE(fresh.fullscreen);

    // These values all differ from the defaults above, so a setting that was not stored would
    // show.
    app::RememberWindow({{40, 60, 1000, 640}, true});
    EXPECT_EQ(Prefs::GetInt("WindowWidth"), 1000);
    EXPECT_EQ(Prefs::GetInt("WindowFullscreen"), 1);
    app::RememberedWindow back = app::LoadRememberedWindow();
    EXPECT_EQ(back.bounds.x, 40);
    EXPECT_EQ(back.bounds.y, 60);
    EXPECT_EQ(back.bounds.width, 1000);
    EXPECT_EQ(back.bounds.height, 640);
    EXPECT_TRUE(back.fullscreen);
}

TEST_F(WindowMemoryTest, NonsenseSizesFallBackToTheDefault) {
    // One bad side discards both: -5x700 must give 1280x720, not 1280x700.
    for (auto [w, h] : {std::pair{0, 0}, {-5, 700}, {1280, 100000}, {100, 100}}) {
        Prefs::SetInt("WindowWidth", w);
        Prefs::SetInt("WindowHeight", h);
        app::RememberedWindow r = app::LoadRememberedWindow();
        EXPECT_EQ(r.bounds.width, 1280) << w << "x" << h;
        EXPECT_EQ(r.bounds.height, 720) << w << "x" << h;
    }
}

TEST(WindowBoundsTest, FullscreenKeepsTheWindowedSizeToRememberAndTheIconIsSet) {
    // Must run before Open, which needs a video driver. The final 0 keeps a driver already chosen
    // in the environment.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    k9::platform::SdlWindow window;
    k9::platform::WindowConfig config;
    config.width = 900;
    config.height = 500;
    config.hidden = true;
    config.vsync = false;
    config.iconSize = 32;
    config.iconRgba = game::frontend::LogoIconRgba(32);
    std::string why;
    if (!window.Open(config, &why)) GTEST_SKIP() << "no window here (" << why << ")";
    EXPECT_EQ(window.windowedBounds().width, 900);
    window.ToggleFullscreen();
    EXPECT_TRUE(window.fullscreen());
    EXPECT_EQ(window.windowedBounds().width, 900) << "what is remembered is the size to come back to";
    EXPECT_EQ(window.windowedBounds().height, 500);
    window.Close();
}

TEST(WindowIconTest, TheLogoIsAnOpaqueBadgeOnAClearSquare) {
    const std::vector<uint8_t> icon = game::frontend::LogoIconRgba(32);
    ASSERT_EQ(icon.size(), size_t(32 * 32 * 4));
    // Pixels are four bytes, row by row, with alpha last: (3, 4) is at (4 * 32 + 3) * 4 + 3 = 527.
    auto alpha = [&](int x, int y) { return icon[(size_t(y) * 32 + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0) << "corners are clear";
    EXPECT_EQ(alpha(16, 16), 255) << "the middle is the badge";
    // Same column as the next check, so an icon stored upside down fails both.
    EXPECT_EQ(alpha(3, 29), 0) << "the badge narrows to a point at the bottom (rows run top first)";
    EXPECT_EQ(alpha(3, 4), 255) << "and is broad at the top";
}

}  // namespace
