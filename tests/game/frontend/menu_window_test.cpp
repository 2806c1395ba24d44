// The menu drawn in a real (offscreen) window: every panel and dialog is
// written to build/screenshots/ for a person to look at, and a few pixels are
// checked where the layout depends on the renderer (3D over the shop panels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/input/screen.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/splash.h"
#include "game/level/saved_keys.h"
#include "game/scenes/splash_scene.h"
#include "tests/game/frontend/menu_fixture.h"

namespace k9test {
namespace {

// Signed values let Distance subtract without wrapping and leave room for -1 as the off-screen
// answer.
struct Rgb {
    int r, g, b;
};

struct MenuWindowTest : ::testing::Test {
    std::unique_ptr<MenuWorld> w;
    k9::platform::SdlPlatform platform;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    std::filesystem::path shots = std::filesystem::path(K9_BINARY_DIR) / "screenshots";

    void Open(int panel) {
        // Falls back to the offscreen driver only when no display is announced. The final 0 keeps
        // a driver that the environment already chose.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        k9::Prefs::OpenInMemory();
        // The defaults go in first so that the coins and unlocked levels set after them win, and
        // all of it precedes MenuWorld, which reads the store while opening.
        game::keys::WriteFirstRunDefaults();
        k9::Prefs::SetInt("TotalScore", 12500);
        k9::Prefs::SetInt("UnlockedLevels", 4);
        w = std::make_unique<MenuWorld>(panel);
        k9::platform::PlatformConfig config;
        config.window.hidden = true;
        config.window.vsync = false;
        config.audio = false;
        std::string why;
        if (!platform.Open(config, &why)) GTEST_SKIP() << "no OpenGL 3.3 window here (" << why << ")";
        std::filesystem::create_directories(shots);
    }
    // The window closes before the world it draws, and the store goes after the world that uses
    // it. Screen and viewport sizes are global, so they return to their defaults for the next
    // test.
    void TearDown() override {
        if (platform.isOpen()) platform.Close();
        w.reset();
        k9::Prefs::Close();
        k9::Screen::Reset();
        k9::Camera::SetViewportSize(k9::Screen::kDefaultWidth, k9::Screen::kDefaultHeight);
    }
    // Reads the pixels once, after the last frame, and refreshes width and height with them.
    // Anything compared through At is as old as the latest call to this.
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) {
            platform.PumpEvents();
            w->Step();
        }
        pixels = platform.window().ReadPixels(&width, &height);
    }
    void Shot(const char* name) {
        Frames();
        EXPECT_TRUE(platform.SaveScreenshot((shots / (std::string("front_") + name + ".png")).string())) << name;
    }
    Rgb At(k9::Vec2 p) const { return At(pixels, p); }
    // Uses the size from the latest Frames call, so an older frame passed in must have the same
    // dimensions.
    Rgb At(const std::vector<uint8_t>& frame, k9::Vec2 p) const {
        const int x = int(p.x), y = int(p.y);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            ADD_FAILURE() << "pixel (" << x << "," << y << ") is off screen";
            return {-1, -1, -1};
        }
        // Rows are stored in the opposite order to the screen's y, with four bytes a pixel. In a
        // frame 4 wide and 3 high, point (1, 0) gives (2 * 4 + 1) * 4 = 36.
        size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }
    // Weighted brightness from 0 to 255, with green counting most, as it does for the eye.
    static int Luma(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }
    static int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
    // A point inside a panel, off the text at its middle.
    static k9::Vec2 InsidePanel(k9::GameObject* panel) {
        const k9::Rect r = panel->GetComponent<k9::RectTransform>()->GetScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.9f};
    }
    // What a panel covers once it is open: the same screen point before and after.
    void Drawn(k9::GameObject* panel, const std::function<void()>& open) {
        Frames();
        // A copy is needed because the next Frames call overwrites pixels. The sample point is
        // worked out only after opening, once the panel has been laid out.
        const std::vector<uint8_t> before = pixels;
        open();
        Frames();
        const k9::Vec2 p = InsidePanel(panel);
        const Rgb after = At(p);
        EXPECT_GT(Distance(At(before, p), after), 30) << panel->name << " did not change what is drawn under it";
    }
};

// Each dialog is closed before the next one opens, so the frame taken before does not already
// contain a dialog.
TEST_F(MenuWindowTest, MainMenuAndItsDialogs) {
    Open(0);
    Shot("main_menu");
    Drawn(w->menu().settingsPanel.get(), [&] { w->menu().Settings(); });
    Shot("settings");
    w->menu().BackFromSettings();
    Drawn(w->menu().quitPanel.get(), [&] { w->menu().Exit(); });
    Shot("quit");
    w->menu().Quit_No();
    w->Find("Btn_Share")->GetComponent<k9::Button>()->Click();
    Shot("link_copied");
}

TEST_F(MenuWindowTest, LockedLevelsDrawDarkerThanOpenOnes) {
    Open(2);
    Frames(3);
    auto centre = [&](int level) {
        // Off the number and the lock icon: a corner of the button face.
        k9::Rect r = w->missions().Buttons[size_t(level)]->GetComponent<k9::RectTransform>()->GetScreenRect();
        return k9::Vec2(r.x + r.width * 0.12f, r.y + r.height * 0.12f);
    };
    // Open unlocks up to 4 in the store, so button 2 is open and button 9 locked. The margin of 30
    // keeps small shading differences from passing.
    EXPECT_GT(Luma(At(centre(2))), Luma(At(centre(9))) + 30);
    Shot("mission_selection");
}

TEST_F(MenuWindowTest, ShopModelsDrawOverTheirPanels) {
    Open(3);
    Frames(3);
    // The panel behind the stand is a dark gradient; the pedestal's gold rim is drawn over it.
    k9::Camera* cam = k9::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Projects a world point on the rim to the screen, so the check follows the camera instead of
    // relying on a fixed pixel.
    const k9::Vec3 rim = cam->WorldToScreenPoint({0, 0.3f, -1.45f});
    const Rgb c = At({rim.x, rim.y});
    EXPECT_GT(c.r, 150) << "the stand is hidden behind the garage panel";
    Shot("garage");
    // The steps depend on the coins set in Open: 12500 pays for the first rider at 9500 and leaves
    // 3000, too little for the next at 15000, which brings up the cash dialog. Going left
    // afterwards returns to the rider just bought, so Next can lead to the gun shop.
    w->garage().RightArrow();
    w->Step(2);
    Shot("garage_locked");
    w->garage().Buy();  // 12500 of 9500: bought
    w->garage().RightArrow();
    w->Step(2);
    Shot("garage_locked_ranger");
    w->garage().Buy();  // 3000 of 15000: refused
    Shot("garage_cash_dialog");
    w->garage().Ok();
    w->garage().LeftArrow();
    w->Step(2);
    w->garage().Next();
    w->Advance(0.3f);
    Shot("gun_shop");
    w->shop().RightArrow();
    w->shop().RightArrow();
    w->Step(2);
    w->shop().GunTextureChange(1);
    Shot("gun_shop_mp5_desert");
    w->shop().RightArrow();
    w->Step(2);
    w->shop().GunTextureChange(3);
    Shot("gun_shop_ak47_gold");
    w->shop().Select_Gun(0);
    w->shop().ChangeChar(0);
    w->Advance(0.6f);
    w->shop().Next();
    // Runs one frame and saves directly, since Shot would run two more frames before taking the
    // picture.
    Frames(1);
    EXPECT_TRUE(platform.SaveScreenshot((shots / "front_loading.png").string()));
}

TEST_F(MenuWindowTest, SplashWithThePrivacyNotice) {
    Open(0);
    // Stored before the splash scene starts, so the notice is still due when it opens.
    k9::Prefs::SetInt("PrivacyPolicy", 0);
    w->engine.StartScene(game::kSplashSceneName);
    k9::GameObject* splash = w->engine.activeScene()->FindAny("Splash");
    ASSERT_TRUE(splash);
    auto* notice = splash->GetComponent<game::frontend::Splash>()->privacyPanel.get();
    ASSERT_TRUE(notice);
    // Nothing is pressed here: the notice appears by itself as time passes, so advancing 0.6
    // seconds serves as the opening action. The frames that Drawn takes first are early enough to
    // show the splash without it.
    Drawn(notice, [&] { w->Advance(0.6f); });
    Shot("splash_privacy");
}

}  // namespace
}  // namespace k9test
