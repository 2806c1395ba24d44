#pragma once
// The ad configuration asset "Ad Sequence": global switches, the per-scene
// table the controller walks, the network identifiers and the house icon ad.
// Loaded once from assets/ads/ad_sequence.json; read-only while the game runs
// except `consent`, which the controller sets in memory.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "game/ads/config/scene_sequence.h"

namespace k9 {
class GameObject;
}

namespace Orvex {

class AdSequence {
public:
    AdSequence() = default;

    Consent consent = Consent::Default;
    bool hideAds = false;
    InitializiationType Init = InitializiationType::Auto;
    LogLevel logType = LogLevel::Full;
    std::string GameName;
    std::string PackageName;
    NetworkType::Platforms platform = NetworkType::Platforms::Google;
    std::vector<SceneSequence> sequence;
    OrvexAdsData::AdIds adIds;
    k9::TexturePtr _icon;
    k9::TexturePtr _interstitial;
    std::string _url;

    static constexpr const char* databaseName = "Ad Sequence";
    static constexpr const char* docUrl = "https://docs.k9patrol.dev/ads/mediation";
    // Where the house interstitial template is kept among the built-in resources.
    static constexpr const char* interstitialTemplatePath = "Orvex/OrvexInterstitial";

    // The loaded asset, or null when it is missing or not an ad sequence. A
    // failed load is reported once and not retried.
    static AdSequence* Instance();
    // Tests and tools: put a sequence in place, or forget the cached one.
    static void SetInstance(std::shared_ptr<AdSequence> seq);
    static void ResetInstance();

    // Parses the asset's JSON; pictures are read relative to the asset root.
    // On failure returns null and puts the reason in `error`.
    static std::shared_ptr<AdSequence> FromJson(const nlohmann::json& j, std::string* error);

    // Configuration-time checks for the tool that edits the asset.
    bool ValidateAdmob() const;
    bool ValidateAudienceNetwork() const;
    bool ValidateUnityAds() const;
    bool ValidateOrvex() const;
    bool validateSequence(InterstitialAdType t) const;
    bool validateIconAd() const;
    k9::GameObject* CreateInterstitial(k9::GameObject* parent) const;
    static void OpenUrl(const std::string& url);
    static void GoToDoc();
};

}  // namespace Orvex
