#pragma once
// A full-screen ad for one ad unit. Events are raised on the SDK thread.
#include <memory>
#include <string>

#include "sdk/admob/ad_types.h"
#include "sdk/admob/event.h"

namespace sdk::admob {

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    // A destroyed ad loads and shows nothing more.
    void Destroy();
    bool IsDestroyed() const;

    Event<>& OnAdLoaded;
    Event<AdFailedToLoadEventArgs>& OnAdFailedToLoad;
    Event<>& OnAdOpening;
    Event<>& OnAdClosed;
    Event<>& OnAdLeavingApplication;

    struct Core;

private:
    explicit InterstitialAd(std::shared_ptr<Core> core);
    std::shared_ptr<Core> core_;
};

}  // namespace sdk::admob
