#pragma once
// Starts the ad layer from a scene, for an asset that initialises on demand.
#include "engine/core/component.h"

namespace Orvex {

class OrvexAds : public k9::Component {
public:
    void Start() override;
};

}  // namespace Orvex
