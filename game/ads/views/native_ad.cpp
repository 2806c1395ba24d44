/*
 * Passes the frame's parts to the mediation controller to be filled, and does nothing when no
 * controller exists.
 */
#include "game/ads/views/native_ad.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/mediation/orvex_ads_mediation.h"

namespace Orvex {

void NativeAd::ShowNativeAd() {
    auto& ads = OrvexAdsMediation::Instance;
    if (!ads) return;
    // Hidden before the request, so that a frame the controller shows during the call stays
    // visible.
    if (RegisterObject) RegisterObject->SetActive(false);
    ads->ShowNativeAd(SequenceID, RegisterObject.get(), adIcon.get(), adChoices.get(), adHeadline.get(),
                      adCallToAction.get());
}

void NativeAd::HideNativeAd() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->HideNativeAd();
}

}  // namespace Orvex
