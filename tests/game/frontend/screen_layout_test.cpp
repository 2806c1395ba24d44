// Every front-end screen at the four screen shapes the game is checked on:
// nothing a player reads or taps overlaps another, leaves the screen, lies
// under the menus' banner strip, or runs into its button's edges.
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/input/screen.h"
#include "engine/platform/font_library.h"
#include "engine/platform/text_measure.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/text_metrics.h"
#include "game/frontend/menu_common.h"
#include "game/frontend/screen_tour.h"
#include "game/scenes/splash_scene.h"
#include "tests/game/frontend/menu_fixture.h"
#include "tests/game/level/gameplay_fixture.h"

namespace k9test {
namespace {

struct ScreenSize {
    int width, height;
};

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        // The game's own font measures the texts, as in a window.
        k9::Assets::SetRoot(std::filesystem::path(K9_SOURCE_DIR) / "assets");
        if (!fonts_.ok()) GTEST_SKIP() << "no font to measure with";
        k9::SetTextMeasure(k9::platform::MakeGlyphTextMeasure(fonts_));
    }
    void TearDown() override {
        k9::SetTextMeasure({});
        k9::Screen::Reset();
    }
    k9::platform::FontLibrary fonts_;
};

TEST_P(ScreenLayoutTest, NothingOverlapsLeavesTheScreenOrLiesUnderTheBanner) {
    const ScreenSize size = GetParam();
    for (const game::frontend::TourScreen& screen : game::frontend::TourScreens()) {
        SCOPED_TRACE(screen.name);
        k9::Prefs::OpenInMemory();
        game::frontend::PrepareTourStore(screen);
        {
            MenuWorld w(0);
            k9::Screen::SetSize(size.width, size.height);
            if (screen.scene != game::kMenuSceneName) w.engine.StartScene(screen.scene);
            w.Step(game::frontend::kTourStepFrames);
            // The last step's result is looked at after the settle time only (a load would end it).
            for (size_t i = 0; i < screen.steps.size(); ++i) {
                screen.steps[i](*w.engine.activeScene());
                if (i + 1 < screen.steps.size()) w.Step(game::frontend::kTourStepFrames);
            }
            if (screen.settleSeconds > 0) w.Advance(screen.settleSeconds);
            ASSERT_EQ(w.engine.activeScene()->name(), screen.scene);

            k9::LayoutAuditOptions options;
            // The banner shows from the main menu on; the splash has none.
            if (screen.scene == game::kMenuSceneName) options.keepClear.push_back(game::frontend::MenuBannerStrip());
            const std::vector<std::string> faults = k9::AuditLayout(options);
            EXPECT_TRUE(faults.empty()) << size.width << "x" << size.height << " " << screen.name << ":\n"
                                        << ::testing::PrintToString(faults);
            EXPECT_GE(k9::CollectLayoutPieces().size(), 2u) << "the screen shows what it is for";
        }
        k9::Prefs::Close();
    }
}

// The level's dialogs: the objective, pause, success and failure. The level's smart banner
// runs along the top edge, full width.
TEST_P(ScreenLayoutTest, LevelDialogsKeepTheirPiecesApartOnScreenAndOffTheBanner) {
    const ScreenSize size = GetParam();
    const struct {
        const char* name;
        std::function<void(GameplayFixture&)> reach;
    } dialogs[] = {
        {"objective", [](GameplayFixture& f) { f.FinishTyping(); }},
        {"pause",
         [](GameplayFixture& f) {
             f.StartPlay();
             f.ui().Btn_Paused();
             f.Step(2);
         }},
        {"success",
         [](GameplayFixture& f) {
             f.StartPlay();
             f.ui().SuccessFunction();
             f.Advance(3.2f);
         }},
        {"failure",
         [](GameplayFixture& f) {
             f.StartPlay();
             f.ui().FailFunction();
             f.Advance(2.2f);
         }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        GameplayFixture f({.level = 1});
        k9::Screen::SetSize(size.width, size.height);
        d.reach(f);
        const float scale = k9::Canvas::ScaleFor({1280, 720}, {float(size.width), float(size.height)});
        k9::LayoutAuditOptions options;
        options.keepClear.push_back({0, float(size.height) - 64 * scale, float(size.width), 64 * scale});
        const std::vector<std::string> faults = k9::AuditLayout(options);
        EXPECT_TRUE(faults.empty()) << size.width << "x" << size.height << " " << d.name << ":\n"
                                    << ::testing::PrintToString(faults);
        EXPECT_GE(k9::CollectLayoutPieces().size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}, ScreenSize{1024, 768},
                                           ScreenSize{720, 1280}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace k9test
