#pragma once
// The ad request every AdMob adapter builds from its consent value.
#include <optional>

#include "game/ads/config/network_type.h"
#include "sdk/admob/ad_types.h"

namespace Orvex::Adpater::Admob {

// Revoked consent asks for non-personalised ads ("npa" = "1"); an unknown value builds no request.
inline std::optional<sdk::admob::AdRequest> ConsentRequest(Consent consent) {
    switch (consent) {
        case Consent::Revoked: return sdk::admob::AdRequest::Builder().AddExtra("npa", "1").Build();
        case Consent::Granted:
        case Consent::Default: return sdk::admob::AdRequest::Builder().Build();
    }
    return std::nullopt;
}

}  // namespace Orvex::Adpater::Admob
