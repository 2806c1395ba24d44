/*
 * Initialises the mediation controller and then loads ads, if a controller exists.
 */
#include "game/ads/views/orvex_ads.h"

#include "game/ads/mediation/orvex_ads_mediation.h"

namespace Orvex {

void OrvexAds::Start() {
    auto& ads = OrvexAdsMediation::Instance;
    if (!ads) return;
    ads->Initialize();
    ads->LoadAds();
}

}  // namespace Orvex
