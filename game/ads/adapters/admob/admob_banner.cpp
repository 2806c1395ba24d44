/*
 * Shows one AdMob banner at a time. Initialize stores the unit id and consent that LoadAd reads,
 * so it has to come first. LoadAd takes down the current view through HideAd, builds a new one and
 * requests an ad. SDK events come back through SdkEventQueue and reach the handler methods when
 * the queue is drained. A generation number, shared by LoadAd, HideAd and the queued events, ties
 * each event to the view that raised it.
 */
#include "game/ads/adapters/admob/admob_banner.h"

#include "game/ads/adapters/admob/admob_request.h"
#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "sdk/admob/mobile_ads.h"

namespace Orvex::Adpater::Admob {

using namespace sdk::admob;

void AdmobBanner::Register() { k9::TypeRegistry::Register<AdmobBanner>(kFullName); }

void AdmobBanner::Initialize(const std::string& id, const std::string&, Consent consent) {
    Adconsent = consent;
    MobileAds::Initialize([](InitializationStatus) {});
    ID = id;
}

AdSize AdmobBanner::GetAdSize(BannerSize bannerSize) const {
    return bannerSize == BannerSize::SmartBanner ? AdSize::SmartBanner : AdSize::Banner;
}

AdPosition AdmobBanner::GetAdPosition(BannerPosition bannerPosition) const {
    switch (bannerPosition) {
        case BannerPosition::Top_Center: return AdPosition::Top;
        case BannerPosition::Top_Right: return AdPosition::TopRight;
        case BannerPosition::Top_Left: return AdPosition::TopLeft;
        case BannerPosition::Bottom_Center: return AdPosition::Bottom;
        case BannerPosition::Bottom_Right: return AdPosition::BottomRight;
        case BannerPosition::Bottom_Left: return AdPosition::BottomLeft;
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum; the
    // banner then goes to the bottom centre.
    return AdPosition::Bottom;
}

std::optional<AdRequest> AdmobBanner::SetConsent(Consent consent) const { return ConsentRequest(consent); }

void AdmobBanner::LoadAd(BannerSize bannerSize, BannerPosition bannerPosition) {
    AdSize size = GetAdSize(bannerSize);
    AdPosition position = GetAdPosition(bannerPosition);
    // A view replaced without being destroyed would stay on screen with nothing left to hide it.
    HideAd();
    bannerView = std::make_unique<BannerView>(ID, size, position);
    // On a first load HideAd returns early and this gives 1. On a second load HideAd moves it to 2
    // and this to 3, so an event still queued with 1 is dropped.
    uint64_t g = ++viewGeneration_;
    // The comparison runs when the queue is drained, not when the event is posted, so hiding the
    // banner in between still cancels it. Only handlers without arguments fit here; the failure
    // event copies its arguments itself.
    auto post = [this, g](auto fn) {
        SdkEventQueue::Post([this, g, fn] {
            if (g == viewGeneration_) (this->*fn)();
        });
    };
    handlerIds_[0] = bannerView->OnAdLoaded.Add([post] { post(&AdmobBanner::HandleOnAdLoaded); });
    handlerIds_[1] = bannerView->OnAdFailedToLoad.Add([this, g](AdFailedToLoadEventArgs a) {
        SdkEventQueue::Post([this, g, a] {
            if (g == viewGeneration_) HandleOnAdFailedToLoad(a);
        });
    });
    handlerIds_[2] = bannerView->OnAdOpening.Add([post] { post(&AdmobBanner::HandleOnAdOpened); });
    handlerIds_[3] = bannerView->OnAdClosed.Add([post] { post(&AdmobBanner::HandleOnAdClosed); });
    handlerIds_[4] =
        bannerView->OnAdLeavingApplication.Add([post] { post(&AdmobBanner::HandleOnAdLeavingApplication); });
    // An unknown consent builds no request, so the view exists but no ad is asked for.
    if (auto request = SetConsent(Adconsent)) bannerView->LoadAd(*request);
}

void AdmobBanner::HideAd() {
    if (!bannerView) return;
    bannerView->Hide();
    bannerView->Destroy();
    bannerView->OnAdLoaded.Remove(handlerIds_[0]);
    bannerView->OnAdFailedToLoad.Remove(handlerIds_[1]);
    bannerView->OnAdOpening.Remove(handlerIds_[2]);
    bannerView->OnAdClosed.Remove(handlerIds_[3]);
    bannerView->OnAdLeavingApplication.Remove(handlerIds_[4]);
    bannerView.reset();
    // Events queued for the old view, even while Hide and Destroy ran, carry the earlier number
    // and are dropped.
    ++viewGeneration_;
}

void AdmobBanner::HandleOnAdLoaded() {
    if (bannerView) bannerView->Show();
    Logs::ShowLog("Admob Banner Loaded and showing Banner", LogType::Log);
}

void AdmobBanner::HandleOnAdFailedToLoad(const AdFailedToLoadEventArgs& args) {
    Logs::ShowLog("Admob Banner failed to load with error: " + args.Message, LogType::Log);
}

void AdmobBanner::HandleOnAdOpened() { Logs::ShowLog("Admob Banner Opened", LogType::Log); }
void AdmobBanner::HandleOnAdClosed() { Logs::ShowLog("Admob Banner Closed", LogType::Log); }
void AdmobBanner::HandleOnAdLeavingApplication() { Logs::ShowLog("Admob Banner leaving application", LogType::Log); }

}  // namespace Orvex::Adpater::Admob
