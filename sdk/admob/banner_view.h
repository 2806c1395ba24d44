#pragma once
// A banner strip for one ad unit at a fixed screen position. A loaded banner
// appears when shown; Destroy takes it off the screen for good.
#include <memory>
#include <string>

#include "sdk/admob/ad_types.h"
#include "sdk/admob/event.h"

namespace sdk::admob {

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsDestroyed() const;

    Event<>& OnAdLoaded;
    Event<AdFailedToLoadEventArgs>& OnAdFailedToLoad;
    Event<>& OnAdOpening;
    Event<>& OnAdClosed;
    Event<>& OnAdLeavingApplication;

    struct Core;

private:
    explicit BannerView(std::shared_ptr<Core> core);
    std::shared_ptr<Core> core_;
};

}  // namespace sdk::admob
