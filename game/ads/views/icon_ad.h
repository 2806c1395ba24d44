#pragma once
// Turns a UI image into the house icon ad while its object is enabled.
#include "engine/core/component.h"

namespace Orvex {

class IconAd : public k9::Component {
public:
    int SequenceIndex = 0;

    void OnEnable() override { ShowIconAd(); }
    void OnDisable() override { HideIconAd(); }
    void ShowIconAd();
    void HideIconAd();
};

}  // namespace Orvex
