#pragma once
// SDK start and consent, shared by the Unity Ads adapters. Consent travels
// only with a start made here: an SDK that is already started gets none.
#include <string>

#include "game/ads/config/network_type.h"

namespace Orvex::Adpater::UnityAds {

void SetConsent(Consent consent);
void StartSdk(const std::string& appId, Consent consent);

}  // namespace Orvex::Adpater::UnityAds
