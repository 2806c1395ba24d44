#pragma once
// The splash scene, first in the build list: title art, the privacy notice of
// the first launch, the loading label, and the ad controller, which is
// created here once and kept across scene loads.
#include "engine/core/core.h"

namespace game {

inline constexpr const char* kSplashSceneName = "Splash";

struct SplashOptions {
    bool createAds = true;  // tests build the splash without the ad layer
};

void BuildSplashScene(k9::Scene& scene, const SplashOptions& options = {});

}  // namespace game
