#include "game/ads/mediation/mediation_object.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/ads/adapters/adapter_classes.h"
#include "game/ads/adapters/network_initialization.h"
#include "game/ads/config/ad_assets.h"
#include "game/ads/config/ad_sequence.h"
#include "game/ads/mediation/orvex_ads_mediation.h"

namespace Orvex {

k9::GameObject* CreateMediationObject(k9::Scene& scene) {
    RegisterAdAssets();
    RegisterAdapterClasses();
    if (!AdSequence::Instance()) return nullptr;  // the load has reported why
    k9::GameObject* go = scene.CreateObject("OrvexAdsMediation");
    go->AddComponent<OrvexAdsMediation>();
    return go;
}

void ShutdownAds() {
    NetworkInitialization::Shutdown();
    AdSequence::ResetInstance();
    OrvexAdsMediation::Instance.Reset();
}

}  // namespace Orvex
