#pragma once
// The four adapter contracts. Each network and ad kind is served by one
// adapter, created by class name and kept in the shared table.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "game/ads/config/network_type.h"

namespace k9 {
class GameObject;
class Image;
class Text;
}  // namespace k9

namespace Orvex {

class BannerBase : public k9::Reflectable {
public:
    BannerBase() = default;
    virtual void Initialize(const std::string& id, const std::string& appId, Consent consent) = 0;
    virtual void LoadAd(BannerSize bannerSize, BannerPosition bannerPosition) = 0;
    virtual void HideAd() = 0;
    // GetAdSize and GetAdPosition live on each banner adapter: their results are
    // that adapter's own SDK types.
};

class InterstitialBase : public k9::Reflectable {
public:
    InterstitialBase() = default;
    virtual void Initialize(const std::string& id, const std::string& appId, Consent consent) = 0;
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual bool isAdLoaded() = 0;
};

class RewardedBase : public k9::Reflectable {
public:
    using AdLoaded = std::function<void()>;
    using AdCompleted = std::function<void()>;

    RewardedBase() = default;
    virtual void Initialize(const std::string& id, const std::string& appId, Consent consent) = 0;
    virtual void LoadAd() = 0;
    virtual void ShowAd() = 0;
    virtual bool isAdLoaded() = 0;

    // Shared by every rewarded adapter; the controller subscribes to both.
    static std::vector<AdLoaded> OnAdLoaded;
    static std::vector<AdCompleted> OnAdCompleted;

protected:
    static void RaiseAdLoaded();
    static void RaiseAdCompleted();
};

class NativeBase : public k9::Reflectable {
public:
    NativeBase() = default;
    virtual void Initialize(const std::string& id, const std::string& appId, Consent consent) = 0;
    virtual void LoadAd(k9::GameObject* registerObject, k9::Image* adIcon, k9::Image* adChoices, k9::Text* adHeadline,
                        k9::Text* adCallToAction) = 0;
    virtual void HideAd() = 0;
};

}  // namespace Orvex
