#pragma once
// The five guns' shared materials and their skins. The gun shop sets a skin
// on these materials and the gameplay weapons draw with the same ones, so a
// skin chosen in the menu is the skin carried into a level. The materials live
// for the process, from first use; skins are textures generated once.
//
//   gun 0 m1911    first material m1911_mat
//   gun 1 shotgun  shotgun_mat
//   gun 2 mp5      mp5_mat, second mp5grip_mat (the grip)
//   gun 3 ak47     ak47_mat, second ak47rec_mat (the receiver)
//   gun 4 m4       m4_mat
#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace game::frontend {

inline constexpr int kGunSkinCount = 4;

// "STANDARD", "DESERT", "URBAN", "GOLD".
const char* GunSkinName(int skin);
// The gun's display name, upper case: "M1911".
const char* GunDisplayName(int gun);

// A gun index outside 0..4 logs a warning and reads gun 0.
k9::MaterialPtr GunMaterial(int gun);
// The mp5's grip and the ak47's receiver; null for the other guns.
k9::MaterialPtr GunSecondMaterial(int gun);
// Barrels, sights and magazines: the same on every skin.
k9::MaterialPtr GunMetalMaterial();

// Skin textures of the first and the second material, index = skin. The
// second list is empty for a gun without a second material.
const std::vector<k9::TexturePtr>& GunSkinTextures(int gun);
const std::vector<k9::TexturePtr>& GunSecondSkinTextures(int gun);
// The texture a second material starts with, before any skin is chosen.
k9::TexturePtr GunSecondAuthoredTexture(int gun);

// Builds fresh materials with their authored textures, as a new launch has.
void ResetGunMaterials();

}  // namespace game::frontend
