#pragma once
// The menu's pictures, drawn into textures at start-up: coin, padlock and the
// promotion icons. Each is made once per process and shared.
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace game::frontend {

k9::TexturePtr CoinTexture();
// A vertical blend for panel backgrounds, top colour to bottom colour.
k9::TexturePtr GradientTexture(k9::Color top, k9::Color bottom);
k9::TexturePtr LockTexture();
// "siren", "paw", "wheel"; anything else draws a badge.
k9::TexturePtr PromotionTexture(const std::string& art);

}  // namespace game::frontend
