/*
 * Shows a full-screen ad once per load, leaving the load, close and destroy steps to the shared
 * core. What it adds is the leaving event on a click and a warning for loads after Destroy.
 */
#include "sdk/admob/interstitial_ad.h"

#include "engine/core/log.h"
#include "sdk/admob/ad_core.h"

namespace sdk::admob {

struct InterstitialAd::Core : AdCore<AdFailedToLoadEventArgs> {
    Event<> leavingEvent;
};

InterstitialAd::InterstitialAd(std::string adUnitId) : InterstitialAd(std::make_shared<Core>()) {
    core_->adUnitId = std::move(adUnitId);
}

InterstitialAd::InterstitialAd(std::shared_ptr<Core> core)
    : OnAdLoaded(core->loadedEvent),
      OnAdFailedToLoad(core->failedEvent),
      OnAdOpening(core->openingEvent),
      OnAdClosed(core->closedEvent),
      OnAdLeavingApplication(core->leavingEvent),
      core_(std::move(core)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    // False means destroyed only; a load that gets no fill is reported through OnAdFailedToLoad.
    if (!core_->Load("interstitial", request))
        k9::Log::Warning("Mobile ads: LoadAd on a destroyed interstitial ({}) is ignored", core_->adUnitId);
}

bool InterstitialAd::IsLoaded() const { return core_->IsLoaded(); }

void InterstitialAd::Show() {
    // Not loaded, destroyed or already on screen: the call ends with no event.
    if (!core_->TakeLoadForShowing()) return;
    Sandbox::ScreenActions actions;
    // A click leaves the ad on screen; it takes a close to remove it.
    actions.onClick = [weak = std::weak_ptr<Core>(core_)] {
        if (auto core = weak.lock()) core->leavingEvent.Raise();
    };
    core_->ShowFullScreen(ScreenKind::Interstitial, std::move(actions));
}

void InterstitialAd::Destroy() { core_->Destroy(); }

bool InterstitialAd::IsDestroyed() const { return core_->IsDestroyed(); }

}  // namespace sdk::admob
