/*
 * Hands this component's own object to the mediation controller to show or hide the icon ad, doing
 * nothing without a controller.
 */
#include "game/ads/views/icon_ad.h"

#include "game/ads/mediation/orvex_ads_mediation.h"

namespace Orvex {

void IconAd::ShowIconAd() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->ShowIconAd(gameObject(), SequenceIndex);
}

void IconAd::HideIconAd() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->HideIconAd(gameObject());
}

}  // namespace Orvex
