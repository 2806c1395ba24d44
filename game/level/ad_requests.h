#pragma once
// The ad requests the gameplay scene makes. Each goes out only while a
// mediation controller exists; a request never blocks and never reports back.
// The mediation layer is not in the tree yet, so the receiver below stands in
// for its controller: nothing creates one in the game, so every request is
// skipped, and tests put a counting double in its place.
#include "engine/core/core.h"

namespace game::adrequests {

class AdRequestReceiver : public k9::Component {
public:
    static inline k9::Ref<AdRequestReceiver> Instance;

    virtual void ShowBanner(int /*sceneId*/) {}
    virtual void HideBanner() {}
    virtual void ShowInterstitialAd(int /*sceneId*/) {}
};

// Scene-sequence indexes of the ad configuration.
inline constexpr int kMenuSequence = 0;
inline constexpr int kGameplaySequence = 1;

inline void ShowBanner(int sceneId) {
    if (auto* c = AdRequestReceiver::Instance.get()) c->ShowBanner(sceneId);
}
inline void HideBanner() {
    if (auto* c = AdRequestReceiver::Instance.get()) c->HideBanner();
}
inline void ShowInterstitialAd(int sceneId) {
    if (auto* c = AdRequestReceiver::Instance.get()) c->ShowInterstitialAd(sceneId);
}

}  // namespace game::adrequests
