/*
 * Builds the ad test screen entirely in code: a column of buttons, an icon ad, a native ad frame
 * and a log box. The controller is created first if there is none, and the screen is built even
 * when that fails. Buttons call methods of the Test component on the panel, which is handed the
 * objects it works on: the rewarded button, the icon and the native ad holder.
 */
#include "game/ads/views/ad_test_scene.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "game/ads/mediation/mediation_object.h"
#include "game/ads/mediation/orvex_ads_mediation.h"
#include "game/ads/views/ad_test_log.h"
#include "game/ads/views/ad_ui.h"
#include "game/ads/views/icon_ad.h"
#include "game/ads/views/native_ad.h"
#include "game/ads/views/test_panel.h"

namespace Orvex {

namespace {

// Ties a button's object name and caption to the Test method it calls. Only methods without
// arguments fit, which is why the two sequence buttons are made separately.
struct Row {
    const char* name;
    const char* label;
    void (Test::*action)();
};

// The frame a native ad fills: icon, ad-choices marker, headline and call to action.
k9::GameObject* BuildNativeFrame(k9::GameObject* canvas, NativeAd*& view) {
    k9::GameObject* holder = ui::Rect(canvas, "NativeAd", {0.5f, 0}, {420, 150}, {0, 24});
    // The view sits on the holder and not on the frame, so switching the frame off leaves the
    // component's own object active.
    view = holder->AddComponent<NativeAd>();
    k9::GameObject* frame = ui::Fill(holder, "Frame");
    ui::Panel(frame, {1, 1, 1, 1});
    auto* icon = ui::Rect(frame, "Icon", {0, 0.5f}, {110, 110}, {20, 0})->AddComponent<k9::Image>();
    auto* choices = ui::Rect(frame, "AdChoices", {1, 1}, {24, 24}, {-6, -6})->AddComponent<k9::Image>();
    auto* headline = ui::Label(ui::Rect(frame, "Headline", {1, 1}, {270, 60}, {-30, -12}), "Text", "", 20,
                               k9::TextAnchor::UpperLeft, {0.1f, 0.1f, 0.15f, 1});
    k9::GameObject* cta = ui::Rect(frame, "CallToAction", {1, 0}, {160, 44}, {-16, 14});
    ui::Panel(cta, {0.15f, 0.55f, 0.25f, 1});
    auto* ctaText = cta->AddComponent<k9::Text>();
    ctaText->fontSize = 20;
    ctaText->alignment = k9::TextAnchor::MiddleCenter;
    ctaText->bold = true;
    view->RegisterObject = frame;
    view->adIcon = icon;
    view->adChoices = choices;
    view->adHeadline = headline;
    view->adCallToAction = ctaText;
    // The frame starts hidden, since its texts are empty and its pictures unset until an ad fills
    // them.
    frame->SetActive(false);
    return holder;
}

}  // namespace

void BuildAdTestScene(k9::Scene& scene) {
    if (!OrvexAdsMediation::Instance) CreateMediationObject(scene);

    k9::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<k9::Canvas>();
    ui::Panel(ui::Fill(canvas, "Background"), {0.16f, 0.18f, 0.22f, 1})->raycastTarget = false;
    ui::Label(ui::Rect(canvas, "Title", {0.5f, 1}, {600, 50}, {0, -10}), "Text", "Ad Test", 32)->bold = true;

    k9::GameObject* panel = ui::Rect(canvas, "Test", {0, 1}, {250, 700}, {16, -10});
    Test* test = panel->AddComponent<Test>();

    static const std::vector<Row> kRows = {
        {"GrantConsent", "Grant Consent", &Test::GrantConsent},
        {"RevokeConsent", "Revoke Consent", &Test::RevokeConsent},
        {"Initialize", "Initialize", &Test::InitializeOrvex},
        {"LoadAds", "Load Ads", &Test::LoadAds},
        {"ShowInterstitial", "Show Interstitial", &Test::ShowAds},
        {"ShowRewarded", "Show Rewarded", &Test::ShowRewardedAds},
        {"ShowBanner", "Show Banner", &Test::ShowBanner},
        {"HideBanner", "Hide Banner", &Test::HideBanner},
        {"ShowIconAd", "Show Icon Ad", &Test::ShowIconAd},
        {"HideIconAd", "Hide Icon Ad", &Test::HideIconAd},
        {"ShowNativeAd", "Show Native Ad", &Test::ShowNativeAd},
        {"HideNativeAd", "Hide Native Ad", &Test::HideNativeAd},
    };
    // Button callbacks capture this reference instead of the raw pointer, so a click after the
    // panel is destroyed does nothing.
    k9::Ref<Test> self(test);
    float y = -40;
    for (const Row& r : kRows) {
        auto action = r.action;
        k9::Button* b = ui::MakeButton(panel, r.name, r.label, {0, 1}, {240, 42}, {0, y}, [self, action] {
            if (self) (self.get()->*action)();
        });
        // Comparing the method pointer finds the one button that Test needs to reach, without
        // relying on its place in the table.
        if (action == &Test::ShowRewardedAds) test->rewardedButton = b->gameObject();
        // Buttons are 42 high and step by 48, leaving a gap of 6. Twelve rows take y from -40 to
        // -616, where the sequence buttons go.
        y -= 48;
    }
    // Two buttons share the last row: 116 wide at x 0 and 124, they end at 240, level with the
    // buttons above.
    for (int index : {0, 1}) {
        ui::MakeButton(panel, "Sequence" + std::to_string(index), "Sequence " + std::to_string(index), {0, 1},
                       {116, 42}, {float(index) * 124, y}, [self, index] {
                           if (self) self->UpdateSequenceID(index);
                       });
    }

    k9::GameObject* icon = ui::Rect(canvas, "IconAd", {1, 1}, {120, 120}, {-24, -70});
    icon->AddComponent<k9::Image>();
    icon->AddComponent<IconAd>()->SequenceIndex = 0;
    test->iconAd = icon;

    // BuildNativeFrame sets this pointer through its reference parameter, so it must run before
    // SequenceID is assigned.
    NativeAd* native = nullptr;
    test->nativeAd = BuildNativeFrame(canvas, native);
    native->SequenceID = 0;

    k9::GameObject* logBox = ui::Rect(canvas, "Log", {1, 0}, {660, 420}, {-16, 190});
    ui::Panel(logBox, {0, 0, 0, 0.55f})->raycastTarget = false;
    auto* logText = ui::Label(logBox, "Text", "", 14, k9::TextAnchor::LowerLeft, {0.85f, 0.95f, 0.85f, 1});
    logBox->AddComponent<AdTestLog>()->output = logText;
}

}  // namespace Orvex
