#pragma once
// A native ad: assets the game lays out itself, and the views it registers so
// the SDK can count impressions and clicks.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace sdk::admob {

class UnifiedNativeAd {
public:
    UnifiedNativeAd(std::string headline, std::string callToAction, k9::TexturePtr icon, k9::TexturePtr adChoices);

    k9::TexturePtr GetIconTexture() const { return icon_; }
    k9::TexturePtr GetAdChoicesLogoTexture() const { return adChoices_; }
    std::string GetHeadlineText() const { return headline_; }
    std::string GetCallToActionText() const { return callToAction_; }

    bool RegisterIconImageGameObject(k9::GameObject* go);
    bool RegisterAdChoicesLogoGameObject(k9::GameObject* go);
    bool RegisterHeadlineTextGameObject(k9::GameObject* go);
    bool RegisterCallToActionGameObject(k9::GameObject* go);

    // A tap on one of the registered views.
    void PerformClick();

    // Set by the loader: how impressions and clicks are reported.
    std::function<void()> onImpression;
    std::function<void()> onClick;

private:
    bool Register(k9::Ref<k9::GameObject>& slot, k9::GameObject* go);

    std::string headline_;
    std::string callToAction_;
    k9::TexturePtr icon_;
    k9::TexturePtr adChoices_;
    std::mutex mutex_;
    k9::Ref<k9::GameObject> iconView_, adChoicesView_, headlineView_, callToActionView_;
    bool impressionSent_ = false;
};

}  // namespace sdk::admob
