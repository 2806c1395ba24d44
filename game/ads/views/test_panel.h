#pragma once
// The ad test panel: one button per controller operation, for trying the
// whole ad layer by hand.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace k9 {
class GameObject;
}

namespace Orvex {

class Test : public k9::Component {
public:
    k9::Ref<k9::GameObject> rewardedButton;
    k9::Ref<k9::GameObject> iconAd;
    k9::Ref<k9::GameObject> nativeAd;
    int SequenceID = 0;

    void Start() override;

    void GrantConsent();
    void RevokeConsent();
    void InitializeOrvex();
    void LoadAds();
    void ShowAds();
    void ShowRewardedAds();
    void ShowBanner();
    void HideBanner();
    void ShowIconAd();
    void HideIconAd();
    void ShowNativeAd();
    void HideNativeAd();
    void UpdateSequenceID(int index);

    void OnRewardedAdLoaded();
    void OnRewardedCompleted();
};

}  // namespace Orvex
