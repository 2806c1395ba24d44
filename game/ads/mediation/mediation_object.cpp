#include "game/ads/mediation/mediation_object.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "game/ads/adapters/adapter_classes.h"
#include "game/ads/adapters/network_initialization.h"
#include "game/ads/config/ad_assets.h"
#include "game/ads/config/ad_sequence.h"
#include "game/ads/mediation/orvex_ads_mediation.h"
#include "game/ads/views/test_ad_overlay.h"

namespace Orvex {

k9::GameObject* CreateMediationObject(k9::Scene& scene) {
    RegisterAdAssets();
    RegisterAdapterClasses();
    if (!AdSequence::Instance()) return nullptr;  // the load has reported why
    k9::GameObject* go = scene.CreateObject("OrvexAdsMediation");
    go->AddComponent<OrvexAdsMediation>();
    // The SDK stand-ins' ads are drawn above everything else, on the object kept across loads.
    k9::GameObject* overlay = go->CreateChild("Test Ads");
    overlay->AddComponent<k9::Canvas>()->sortingOrder = 1000;
    overlay->AddComponent<TestAdOverlay>();
    return go;
}

void ShutdownAds() {
    NetworkInitialization::Shutdown();
    AdSequence::ResetInstance();
    OrvexAdsMediation::Instance.Reset();
}

}  // namespace Orvex
