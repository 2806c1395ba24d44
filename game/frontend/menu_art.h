#pragma once
// The menu's pictures, drawn into textures at start-up: coin, padlock, logo and
// the promotion icons. Each is made once per process and shared.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace game::frontend {

k9::TexturePtr CoinTexture();
// A vertical blend for panel backgrounds, top colour to bottom colour.
k9::TexturePtr GradientTexture(k9::Color top, k9::Color bottom);
k9::TexturePtr LockTexture();
// "siren", "paw", "wheel"; anything else draws the logo.
k9::TexturePtr PromotionTexture(const std::string& art);
// The game's logo: a police shield with a shepherd dog's head under a star.
k9::TexturePtr LogoTexture();
// The logo as a window icon: `size` square, RGBA rows top first.
std::vector<uint8_t> LogoIconRgba(int size);

}  // namespace game::frontend
