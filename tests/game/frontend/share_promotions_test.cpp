/*
 * Checks the menu's ways out of the game: the share button and the promotion icon, plus the
 * parsing of the links they use. Sharing builds and starts a send intent when the Android bridge
 * is available, and otherwise copies the text to the clipboard under a short notice. The icon
 * changes its picture and its link together on real time and opens the link that belongs to the
 * picture on show. The bridge and the URL opener are shared by the whole process, so the fixture
 * and the icon test put them back when they finish.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/image.h"
#include "game/ads/config/url_opener.h"
#include "game/frontend/clipboard.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/icon_promotions.h"
#include "game/frontend/share_app.h"
#include "sdk/android/android_bridge.h"
#include "tests/game/frontend/menu_fixture.h"

namespace k9test {
namespace {

using game::frontend::FrontEndLinks;
using sdk::android::Bridge;

struct ShareTest : ::testing::Test {
    ShareTest() {
        k9::Prefs::OpenInMemory();
        k9::Prefs::SetInt("FirstTime", 1);
        Bridge::Clear();
    }
    // Leaves the bridge unavailable for the next test, so a test gets the desktop path unless it
    // asks for Android, and with no recorded calls left over.
    ~ShareTest() override {
        Bridge::SetAvailable(false);
        Bridge::Clear();
        k9::Prefs::Close();
    }
    // The component belongs to the given world, so the reference must not be kept after that world
    // ends.
    game::frontend::ShareApp& Share(MenuWorld& w) {
        return *w.Find("Btn_Share")->GetComponent<game::frontend::ShareApp>();
    }
};

TEST_F(ShareTest, OnAndroidTheSendIntentIsBuiltAndStartedInOrder) {
    Bridge::SetAvailable(true);
    MenuWorld w;
    Share(w).shareText();
    std::vector<std::string> calls;
    for (const auto& c : Bridge::Calls()) calls.push_back(c.ToString());
    const std::string& title = FrontEndLinks::Get().appTitle;
    const std::string& link = FrontEndLinks::Get().storePage;
    // One constructor call, the eight in the list below and the final start. The assertion comes
    // first because the checks after it index up to call 9.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0], "new android.content.Intent()");
    // The first call's result names the new intent. Expecting it as the receiver of the later
    // calls proves that they all work on the same object.
    const std::string intent = Bridge::Calls()[0].result;
    const std::vector<std::string> rest{
        "android.content.Intent.ACTION_SEND",
        intent + ".setAction(android.intent.action.SEND)",
        intent + ".setType(text/plain)",
        "android.content.Intent.EXTRA_SUBJECT",
        intent + ".putExtra(android.intent.extra.SUBJECT, " + title + ")",
        "android.content.Intent.EXTRA_TEXT",
        intent + ".putExtra(android.intent.extra.TEXT, " + link + ")",
        "currentActivity",
    };
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.begin() + 9), rest);
    // Call 8 fetched the current activity, and its result has to be the receiver here.
    EXPECT_EQ(calls[9], Bridge::Calls()[8].result + ".startActivity(" + intent + ")")
        << "started on the current activity";

    // The calls above pin the order; this looks at the intent as it was when it started, with its
    // action, type and extras in place.
    ASSERT_EQ(Bridge::StartedActivities().size(), 1u);
    const auto& sent = Bridge::StartedActivities()[0];
    EXPECT_EQ(sent.action, "android.intent.action.SEND");
    EXPECT_EQ(sent.type, "text/plain");
    EXPECT_EQ(sent.extras.at("android.intent.extra.SUBJECT"), title);
    EXPECT_EQ(sent.extras.at("android.intent.extra.TEXT"), link);
    EXPECT_TRUE(w.Click().isPlaying());
}

TEST_F(ShareTest, OnTheDesktopTheLinkGoesToTheClipboardWithANotice) {
    MenuWorld w;
    auto& share = Share(w);
    k9::Time::timeScale = 0;  // the notice runs on real time
    share.shareText();
    EXPECT_TRUE(Bridge::Calls().empty());
    EXPECT_EQ(game::frontend::LastCopiedText(), FrontEndLinks::Get().appTitle + "\n" + FrontEndLinks::Get().storePage);
    ASSERT_TRUE(share.notice);
    EXPECT_TRUE(share.notice->activeSelf());
    // The two waits put the notice's end between 1.9 and 2.1 seconds.
    w.Advance(1.9f);
    EXPECT_TRUE(share.notice->activeSelf());
    w.Advance(0.2f);
    EXPECT_FALSE(share.notice->activeSelf());
}

TEST_F(ShareTest, PromotionIconSwitchesOnRealTimeAndOpensTheLinkOnScreen) {
    std::vector<std::string> opened;
    // Collects the links instead of opening them. The lambda refers to a local vector, so the
    // opener has to be replaced before the test returns.
    Orvex::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    {
        MenuWorld w;
        auto& promo = *w.Find("IconPromotions")->GetComponent<game::frontend::IconPromotions>();
        ASSERT_EQ(promo.icons.size(), 3u);
        // A fixed seed makes the sequence of pictures the same on each run.
        promo.Seed(7);
        EXPECT_EQ(promo.currentIndex(), 0);
        EXPECT_EQ(promo.icon_sprite->texture, promo.icons[0]);
        EXPECT_EQ(promo.current_url, promo.urls[0]);

        k9::Time::timeScale = 0;
        std::set<int> seen;
        for (int i = 0; i < 12; ++i) {
            // A little more than one interval, so a change falls due in each round whatever the
            // frame rounding.
            w.Advance(promo.time_to_change + 0.02f);
            const int k = promo.currentIndex();
            seen.insert(k);
            EXPECT_EQ(promo.icon_sprite->texture, promo.icons[size_t(k)]);
            // Picture and link have to share one index after each change, or a tap would open the
            // link of another picture.
            EXPECT_EQ(promo.current_url, promo.urls[size_t(k)]);
        }
        EXPECT_GT(seen.size(), 1u) << "a stopped game clock does not stop the switching";

        promo.urls_btn_clicked();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], promo.urls[size_t(promo.currentIndex())]);

        // Enabling again starts over from the first picture.
        promo.gameObject()->SetActive(false);
        promo.gameObject()->SetActive(true);
        // The index is back at 0 without a frame in between, so the reset happens as the object is
        // enabled.
        EXPECT_EQ(promo.currentIndex(), 0);
        k9::Time::timeScale = 1;
    }
    Orvex::SetUrlOpener({});
}

TEST(FrontEndLinksParse, MissingOrBrokenFieldsKeepTheBuiltInValues) {
    k9::LogCapture log;
    const FrontEndLinks builtIn = FrontEndLinks::BuiltIn();
    FrontEndLinks broken = FrontEndLinks::Parse("{ not json");
    EXPECT_EQ(broken.storePage, builtIn.storePage);
    // A number where text belongs, an empty list and one good field: the first two fall back on
    // their own, and the title is still taken.
    FrontEndLinks partial = FrontEndLinks::Parse(R"({"storePage": 12, "promotions": [], "appTitle": "K9"})");
    EXPECT_EQ(partial.storePage, builtIn.storePage);
    EXPECT_EQ(partial.appTitle, "K9");
    EXPECT_EQ(partial.promotions.size(), builtIn.promotions.size()) << "an icon needs at least one picture";
    // Two bad inputs were parsed, so at least two messages are due, counted over both levels
    // together.
    EXPECT_GE(log.Count(k9::LogLevel::Error) + log.Count(k9::LogLevel::Warning), 2);
}

}  // namespace
}  // namespace k9test
