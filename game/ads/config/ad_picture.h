#pragma once
// Pictures of the ad layer (the house icon and interstitial), read from PNG
// files under the asset root.
#include <string>

#include "engine/render/texture.h"

namespace Orvex {

// Null when the file is missing or not a picture.
k9::TexturePtr LoadAdPicture(const std::string& relativePath);

}  // namespace Orvex
