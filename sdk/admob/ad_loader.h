/*
 * The builder gathers the ad unit and the wanted format, Build turns them into a loader, and each
 * LoadAd is answered through one of the first two events.
 */
#pragma once
// Loader of native ads for one ad unit.
#include <memory>
#include <string>

#include "sdk/admob/ad_types.h"
#include "sdk/admob/event.h"
#include "sdk/admob/unified_native_ad.h"

namespace sdk::admob {

struct UnifiedNativeAdEventArgs {
    std::shared_ptr<UnifiedNativeAd> nativeAd;
};

class AdLoader {
public:
    class Builder {
    public:
        explicit Builder(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
        // Without this call the loader still builds, but its loads end in OnAdFailedToLoad.
        Builder& ForUnifiedNativeAd() {
            unified_ = true;
            return *this;
        }
        std::unique_ptr<AdLoader> Build() const;

    private:
        std::string adUnitId_;
        bool unified_ = false;
    };

    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    void LoadAd(const AdRequest& request);

    // These refer to events inside the core, so they must not be used after the loader is gone.
    Event<UnifiedNativeAdEventArgs>& OnUnifiedNativeAdLoaded;
    Event<AdFailedToLoadEventArgs>& OnAdFailedToLoad;
    Event<>& OnNativeAdClicked;
    Event<>& OnNativeAdImpression;

    struct Core;

private:
    explicit AdLoader(std::shared_ptr<Core> core);
    std::shared_ptr<Core> core_;
};

}  // namespace sdk::admob
