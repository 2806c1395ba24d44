/*
 * Paints the guns' skins in code and keeps them with the shared materials in one registry. The
 * registry is built whole on the first request and replaced whole by `ResetGunMaterials`. Getters
 * that reach it first bring the gun index into range, then hold the mutex while they look up the
 * entry. The noise depends only on pixel position and seed, so each build paints the same
 * pictures.
 */
#include "game/frontend/gun_skins.h"

#include <array>
#include <cmath>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

using k9::Color;
using k9::TexturePtr;

namespace {

// The desert pattern divides by 8 and wraps after 4 cells, which is exactly 32 pixels; a new size
// needs new numbers there for the tile to stay seamless.
constexpr int kTexSize = 32;
constexpr const char* kMaterialNames[keys::kGunCount] = {"m1911_mat", "shotgun_mat", "mp5_mat", "ak47_mat", "m4_mat"};
// Null marks a gun without a second part: `Build` then leaves its second material null and its
// second skin list empty.
constexpr const char* kSecondNames[keys::kGunCount] = {nullptr, nullptr, "mp5grip_mat", "ak47rec_mat", nullptr};
constexpr const char* kGunNames[keys::kGunCount] = {"M1911", "SHOTGUN", "MP5", "AK47", "M4"};
constexpr const char* kSkinNames[kGunSkinCount] = {"STANDARD", "DESERT", "URBAN", "GOLD"};

// Factory finish of each gun's body and of its second part.
constexpr Color kFactory[keys::kGunCount] = {{0.36f, 0.38f, 0.42f, 1},
                                             {0.42f, 0.24f, 0.12f, 1},
                                             {0.13f, 0.13f, 0.14f, 1},
                                             {0.55f, 0.3f, 0.12f, 1},
                                             {0.17f, 0.17f, 0.16f, 1}};
// The black entries belong to guns with a null second name and are not read.
constexpr Color kFactorySecond[keys::kGunCount] = {
    {0, 0, 0, 1}, {0, 0, 0, 1}, {0.07f, 0.07f, 0.08f, 1}, {0.22f, 0.22f, 0.24f, 1}, {0, 0, 0, 1}};

// Unsigned arithmetic wraps on overflow, which the mixing relies on; the same position and seed
// give the same value.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps the low 16 bits, so the result runs from 0 to 1 with both ends included.
float Noise01(int x, int y, uint32_t seed) { return float(Hash(x, y, seed) & 0xffff) / 65535.0f; }

// Smooth noise on a coarse lattice, wrapped so the texture tiles.
float ValueNoise(float x, float y, int cells, uint32_t seed) {
    // Splits the position into a lattice cell and the way across it: pixel 11 in the desert skin
    // is 11 / 8 = 1.375, so cell 1 and fraction 0.375.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // The second modulo keeps negative indices in range. With 4 cells, index 4 reads cell 0 and -1
    // reads cell 3, so opposite edges share their values.
    auto at = [&](int ix, int iy) {
        return Noise01(((ix % cells) + cells) % cells, ((iy % cells) + cells) % cells, seed);
    };
    // Flattens the blend at both ends, so no creases show along the lattice lines; 0.375 becomes
    // about 0.316.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    const float sx = smooth(fx), sy = smooth(fy);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Alpha is set to 1, not scaled, so a darker shade stays opaque.
Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// `factory` colours only the standard skin, while `shade` darkens every skin. A skin number
// without its own case is painted as standard.
TexturePtr MakeSkin(int skin, Color factory, float shade, const std::string& name, uint32_t seed) {
    auto tex = std::make_shared<k9::Texture2D>(kTexSize, kTexSize, name);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) {
            Color c;
            switch (skin) {
                case 1: {  // desert: soft blotches of sand, tan and brown
                    float n = ValueNoise(float(x) / 8.0f, float(y) / 8.0f, 4, seed);
                    c = n < 0.38f   ? Color{0.78f, 0.68f, 0.48f, 1}
                        : n < 0.62f ? Color{0.62f, 0.5f, 0.32f, 1}
                                    : Color{0.4f, 0.3f, 0.2f, 1};
                    break;
                }
                case 2: {  // urban: blocky digital camouflage in greys
                    // Integer division gives a whole 4x4 block one value: pixels 0 to 3 share
                    // block 0, making 8 blocks per side.
                    float n = Noise01(x / 4, y / 4, seed);
                    c = n < 0.33f   ? Color{0.2f, 0.21f, 0.23f, 1}
                        : n < 0.66f ? Color{0.45f, 0.46f, 0.5f, 1}
                                    : Color{0.7f, 0.71f, 0.74f, 1};
                    break;
                }
                case 3: {  // gold: warm base with a diagonal sheen
                    // Brings the sine into 0..1. It depends on x + y alone, so the bright bands
                    // run diagonally.
                    float sheen = 0.5f + 0.5f * std::sin(float(x + y) * 0.3f);
                    c = {0.83f + 0.15f * sheen, 0.62f + 0.2f * sheen, 0.16f + 0.1f * sheen, 1};
                    break;
                }
                default: {  // standard: the factory finish with a faint grain
                    // Varies brightness from 0.92 to 1.04 of the factory colour, pixel by pixel.
                    float grain = 0.92f + 0.12f * Noise01(x, y, seed);
                    c = Scale(factory, grain);
                    break;
                }
            }
            tex->SetPixel(x, y, Scale(c, shade));
        }
    tex->Apply();
    return tex;
}

struct GunSet {
    k9::MaterialPtr first;
    k9::MaterialPtr second;
    std::vector<TexturePtr> skins;
    std::vector<TexturePtr> secondSkins;
    TexturePtr secondAuthored;
};

struct Registry {
    std::array<GunSet, keys::kGunCount> guns;
    k9::MaterialPtr metal;
};

// A function-local static is constructed on the first call, so it is ready even for a caller that
// runs during static initialisation.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
// Empty until the first request; read or assign it only with the mutex held.
std::optional<Registry>& Slot() {
    static std::optional<Registry> r;
    return r;
}

Registry Build() {
    Registry r;
    for (int g = 0; g < keys::kGunCount; ++g) {
        GunSet& set = r.guns[size_t(g)];
        // The seed differs for each gun and skin, such as 3 * 17 + 1 = 52 for the ak47 in desert,
        // so two guns do not share one camouflage layout.
        for (int s = 0; s < kGunSkinCount; ++s)
            set.skins.push_back(MakeSkin(s, kFactory[g], 1.0f, fmt::format("{}_{}", kMaterialNames[g], kSkinNames[s]),
                                         uint32_t(g * 17 + s)));
        set.first = k9::Material::Create(kMaterialNames[g], Color::White(), set.skins[0]);
        if (kSecondNames[g]) {
            // Patterned skins are darkened to 0.72 on the second part, which sets it off from the
            // body; the standard skin keeps its full factory colour.
            for (int s = 0; s < kGunSkinCount; ++s)
                set.secondSkins.push_back(MakeSkin(s, kFactorySecond[g], s == 0 ? 1.0f : 0.72f,
                                                   fmt::format("{}_{}", kSecondNames[g], kSkinNames[s]),
                                                   uint32_t(g * 31 + s)));
            // Has the same pixels as second skin 0, since colour, shade and seed match, but is a
            // texture of its own with its own name.
            set.secondAuthored =
                MakeSkin(0, kFactorySecond[g], 1.0f, fmt::format("{}_authored", kSecondNames[g]), uint32_t(g * 31));
            set.second = k9::Material::Create(kSecondNames[g], Color::White(), set.secondAuthored);
        }
    }
    r.metal = k9::Material::Create("gun_metal", {0.1f, 0.1f, 0.11f, 1});
    return r;
}

// Call with the mutex held. It must not lock by itself, because `std::mutex` cannot be taken twice
// by one thread.
Registry& Get() {
    if (!Slot()) Slot() = Build();
    return *Slot();
}

// The getters call this before locking, so the warning is logged without holding up other threads.
int CheckedGun(int gun) {
    if (gun >= 0 && gun < keys::kGunCount) return gun;
    k9::Log::Warning("Gun {} is outside 0..{}; using gun 0", gun, keys::kGunCount - 1);
    return 0;
}

}  // namespace

// A bad skin number gives "?" without a warning, whereas a bad gun number in `GunDisplayName` logs
// one and names gun 0.
const char* GunSkinName(int skin) { return skin >= 0 && skin < kGunSkinCount ? kSkinNames[skin] : "?"; }
const char* GunDisplayName(int gun) { return kGunNames[CheckedGun(gun)]; }

k9::MaterialPtr GunMaterial(int gun) {
    const int g = CheckedGun(gun);
    std::lock_guard lock(RegistryMutex());
    return Get().guns[size_t(g)].first;
}

k9::MaterialPtr GunSecondMaterial(int gun) {
    const int g = CheckedGun(gun);
    std::lock_guard lock(RegistryMutex());
    return Get().guns[size_t(g)].second;
}

k9::MaterialPtr GunMetalMaterial() {
    std::lock_guard lock(RegistryMutex());
    return Get().metal;
}

// Hands out a reference into the registry, and the lock ends with the call. Do not read the list
// while `ResetGunMaterials` may be replacing its contents.
const std::vector<TexturePtr>& GunSkinTextures(int gun) {
    const int g = CheckedGun(gun);
    std::lock_guard lock(RegistryMutex());
    return Get().guns[size_t(g)].skins;
}

const std::vector<TexturePtr>& GunSecondSkinTextures(int gun) {
    const int g = CheckedGun(gun);
    std::lock_guard lock(RegistryMutex());
    return Get().guns[size_t(g)].secondSkins;
}

// Null for a gun without a second part.
TexturePtr GunSecondAuthoredTexture(int gun) {
    const int g = CheckedGun(gun);
    std::lock_guard lock(RegistryMutex());
    return Get().guns[size_t(g)].secondAuthored;
}

// Pointers fetched earlier still name the old materials, so their holders must ask again to see
// skins set afterwards.
void ResetGunMaterials() {
    std::lock_guard lock(RegistryMutex());
    Slot() = Build();
}

}  // namespace game::frontend
