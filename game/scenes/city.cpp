/*
 * Lays out a square grid city around the origin and answers where its streets are. The queries and
 * the builders share the same constants: street lines start at -kCityHalfExtent and repeat every
 * kStreetPitch, with blocks between them, so changing the grid moves both together. Build takes a
 * Palette made beforehand and fills child objects of the root with roads, blocks, street
 * furniture, parked vehicles and the edge wall. Variety comes from a hash of block and item
 * numbers, not from random numbers, so the same constants give the same city each time.
 */
#include "game/scenes/city.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/prefabs.h"

namespace game::city {

using k9::Color;
using k9::GameObject;
using k9::Material;
using k9::MeshKind;
using k9::MeshPart;
using k9::Vec3;

// Rounds each coordinate to its nearest street line, then asks for half a street width around it.
// This matches the drawn lines only while kCityHalfExtent is a whole number of pitches, because
// those are counted from -kCityHalfExtent and these from 0.
bool OnStreet(const Vec3& p) {
    auto nearLine = [](float v) {
        float nearest = std::round(v / kStreetPitch) * kStreetPitch;
        return std::abs(nearest) <= kCityHalfExtent && std::abs(v - nearest) <= kStreetWidth * 0.5f;
    };
    // The outer streets are centred on the limit itself, so their outer half lies beyond it.
    // Without this bound a point far outside the city would still count if just one coordinate
    // were near a line.
    const float edge = kCityHalfExtent + kStreetWidth * 0.5f;
    bool inside = std::abs(p.x) <= edge && std::abs(p.z) <= edge;
    return inside && (nearLine(p.x) || nearLine(p.z));
}

bool InsideCity(const Vec3& p) {
    // A little below the ground is still the ground: feet and wheels sit on it.
    return std::abs(p.x) < kPlayableHalfExtent && std::abs(p.z) < kPlayableHalfExtent && p.y > -1.0f;
}

// Returns a point on a street's centre line at y = 0, not the closest bit of asphalt. With the
// nearest avenue 3 m away in x and the nearest street 10 m away in z, x snaps to the avenue and z
// is kept. A tie goes to the avenue, and the clamps bring points outside the city back onto the
// outer streets.
Vec3 NearestStreetPoint(const Vec3& p) {
    auto line = [](float v) {
        return std::clamp(std::round(v / kStreetPitch) * kStreetPitch, -kCityHalfExtent, kCityHalfExtent);
    };
    const float x = std::clamp(p.x, -kCityHalfExtent, kCityHalfExtent);
    const float z = std::clamp(p.z, -kCityHalfExtent, kCityHalfExtent);
    // On an avenue (x on a line) or a street (z on a line), whichever is closer.
    Vec3 avenue{line(p.x), 0, z};
    Vec3 street{x, 0, line(p.z)};
    Vec3 flat{p.x, 0, p.z};
    return glm::length(avenue - flat) <= glm::length(street - flat) ? avenue : street;
}

std::vector<k9::kits::StreetSegment> Streets() {
    std::vector<k9::kits::StreetSegment> out;
    const float end = kCityHalfExtent + kStreetWidth * 0.5f;
    for (int i = 0; i < kStreetsPerAxis; ++i) {
        float line = -kCityHalfExtent + float(i) * kStreetPitch;
        out.push_back({{line, -end}, {line, end}, kStreetWidth});
        out.push_back({{-end, line}, {end, line}, kStreetWidth});
    }
    return out;
}

Vec3 BlockCentre(int bx, int bz) {
    return {-kCityHalfExtent + kStreetPitch * (float(bx) + 0.5f), 0,
            -kCityHalfExtent + kStreetPitch * (float(bz) + 0.5f)};
}

namespace {

// Stripes of `on` over `off`: `alongU` stripes change with u (they run along v).
k9::TexturePtr Stripes(const char* name, int count, float duty, bool alongU, const Color& on, const Color& off) {
    const int n = 64;
    auto t = std::make_shared<k9::Texture2D>(alongU ? n : 4, alongU ? 4 : n, name);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            // s counts stripes and its fraction picks the colour. With 7 stripes and duty 0.5,
            // texel 4 gives 0.44 and is `on`, texel 5 gives 0.55 and is `off`, and texel 10 starts
            // the second stripe at 1.09.
            float s = float(alongU ? x : y) / float(n) * float(count);
            t->SetPixel(x, y, s - std::floor(s) < duty ? on : off);
        }
    t->filterMode = k9::FilterMode::Point;
    t->Apply();
    return t;
}

// A row of window panes: white glass (tinted by the material) in dark frames.
k9::TexturePtr WindowRow() {
    const int w = 16, h = 16;
    auto t = std::make_shared<k9::Texture2D>(w, h, "WindowRow");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A two-texel border and a bar at x = 8. When the row repeats, two borders meet and
            // make a four-texel frame between windows.
            bool frame = x < 2 || x >= w - 2 || y < 2 || y >= h - 2 || x == w / 2;
            t->SetPixel(x, y, frame ? Color{0.12f, 0.12f, 0.13f, 1} : Color{1, 1, 1, 1});
        }
    t->filterMode = k9::FilterMode::Point;
    t->Apply();
    return t;
}

// Mixes two numbers into a well-spread one; unsigned overflow wraps, so the result is the same on
// every platform. Heights, colours, lit rows, shops and trees hang on these values, so changing a
// constant restyles the whole city.
uint32_t Hash(uint32_t a, uint32_t b = 0) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

}  // namespace

Palette Palette::Make() {
    Palette p;
    const Color asphalt{0.2f, 0.2f, 0.22f, 1}, paint{0.95f, 0.94f, 0.88f, 1};
    p.ground = Material::Create("Grass", {0.36f, 0.52f, 0.3f, 1});
    p.asphalt = Material::Create("Asphalt", asphalt);
    // The road colours are in the texture, so the material stays white to leave them untinted.
    // Dashes for z roads change along v and those for x roads along u, to match how BuildStreets
    // scales each one.
    p.laneAlongZ = Material::Create("LaneZ", Color::White(), Stripes("Dashes Z", 1, 0.5f, false, paint, asphalt));
    p.laneAlongX = Material::Create("LaneX", Color::White(), Stripes("Dashes X", 1, 0.5f, true, paint, asphalt));
    p.zebraAlongZ = Material::Create("ZebraZ", Color::White(), Stripes("Zebra Z", 7, 0.5f, true, paint, asphalt));
    p.zebraAlongX = Material::Create("ZebraX", Color::White(), Stripes("Zebra X", 7, 0.5f, false, paint, asphalt));
    p.pavement = Material::Create("Pavement", {0.62f, 0.6f, 0.57f, 1});
    p.kerb = Material::Create("Kerb", {0.78f, 0.77f, 0.74f, 1});
    p.glass = Material::Create("Glass", {0.2f, 0.26f, 0.32f, 1});
    p.tyre = Material::Create("Tyre", {0.06f, 0.06f, 0.06f, 1});
    p.edge = Material::Create("EdgeWall", {0.8f, 0.78f, 0.72f, 1});
    p.edgeTop = Material::Create("EdgeWallTop", {0.72f, 0.2f, 0.16f, 1});
    k9::TexturePtr panes = WindowRow();
    p.litWindow = Material::Create("WindowLit", {0.5f, 0.62f, 0.72f, 1}, panes);
    p.litWindow->mainTextureScale = {6, 1};
    p.darkWindow = Material::Create("WindowDark", {0.36f, 0.48f, 0.6f, 1}, panes);
    p.darkWindow->mainTextureScale = {6, 1};
    p.lamp = Material::Create("LampHead", {0.85f, 0.85f, 0.8f, 1});
    p.metal = Material::Create("Metal", {0.25f, 0.27f, 0.3f, 1});
    p.chrome = Material::Create("Chrome", {0.75f, 0.76f, 0.78f, 1});
    p.wood = Material::Create("Wood", {0.55f, 0.36f, 0.2f, 1});
    p.bark = Material::Create("Bark", {0.36f, 0.25f, 0.16f, 1});
    p.roof = Material::Create("Roof", {0.3f, 0.28f, 0.27f, 1});
    const Color walls[] = {{0.82f, 0.74f, 0.6f, 1}, {0.66f, 0.34f, 0.27f, 1}, {0.72f, 0.72f, 0.74f, 1},
                           {0.9f, 0.82f, 0.55f, 1}, {0.5f, 0.6f, 0.66f, 1},   {0.86f, 0.6f, 0.45f, 1},
                           {0.56f, 0.5f, 0.44f, 1}, {0.92f, 0.9f, 0.84f, 1},  {0.48f, 0.56f, 0.42f, 1}};
    // Some entries are used by fixed index: paints[3] for the bus, paints[4] for the bins and
    // signs[3] for the bus stops. Keep at least five paints and four signs, and remember that
    // reordering recolours those.
    const Color paints[] = {{0.75f, 0.12f, 0.1f, 1}, {0.1f, 0.3f, 0.7f, 1},  {0.92f, 0.92f, 0.9f, 1},
                            {0.95f, 0.75f, 0.1f, 1}, {0.15f, 0.5f, 0.3f, 1}, {0.3f, 0.3f, 0.32f, 1}};
    const Color signs[] = {{0.9f, 0.15f, 0.2f, 1}, {0.1f, 0.55f, 0.85f, 1}, {0.98f, 0.8f, 0.1f, 1},
                           {0.2f, 0.7f, 0.35f, 1}, {0.85f, 0.4f, 0.8f, 1},  {0.98f, 0.5f, 0.1f, 1}};
    const Color leaves[] = {{0.2f, 0.45f, 0.18f, 1}, {0.28f, 0.52f, 0.2f, 1}, {0.16f, 0.38f, 0.2f, 1}};
    for (size_t i = 0; i < std::size(walls); ++i)
        p.walls.push_back(Material::Create(fmt::format("Wall{}", i), walls[i]));
    for (size_t i = 0; i < std::size(paints); ++i)
        p.paints.push_back(Material::Create(fmt::format("Paint{}", i), paints[i]));
    for (size_t i = 0; i < std::size(signs); ++i)
        p.signs.push_back(Material::Create(fmt::format("Sign{}", i), signs[i]));
    for (size_t i = 0; i < std::size(leaves); ++i)
        p.leaves.push_back(Material::Create(fmt::format("Leaves{}", i), leaves[i]));
    return p;
}

namespace {

constexpr float kRoadLength = 2 * kCityHalfExtent + kStreetWidth;

void BuildStreets(GameObject* streets, const Palette& pal) {
    for (int i = 0; i < kStreetsPerAxis; ++i) {
        float line = -kCityHalfExtent + float(i) * kStreetPitch;
        // Roads along z (at x = line) and along x (at z = line), a hair above the grass.
        prefabs::Box(streets, fmt::format("Avenue {}", i), {line, 0.01f, 0}, {kStreetWidth, 0.02f, kRoadLength},
                     pal.asphalt);
        // Its top is 0.022 against the avenue's 0.02, so the two surfaces do not flicker where
        // they cross. The centre lines and crossings above follow the same rule, each kind at a
        // slightly different height.
        prefabs::Box(streets, fmt::format("Street {}", i), {0, 0.012f, line}, {kRoadLength, 0.02f, kStreetWidth},
                     pal.asphalt);
        // Dashed centre lines: one dash and gap every six metres.
        auto* dz =
            prefabs::Box(streets, fmt::format("Avenue {} centre", i), {line, 0.025f, 0}, {0.2f, 0.01f, kRoadLength},
                         Material::Create(fmt::format("LaneZ{}", i), Color::White(), pal.laneAlongZ->mainTexture));
        // One texture repeat is half paint and half asphalt, so a repeat every 6 m gives a 3 m
        // dash and a 3 m gap. Each road has its own material, so this scale does not spill into
        // the palette's.
        dz->GetComponent<k9::MeshRenderer>()->material()->mainTextureScale = {1, kRoadLength / 6};
        auto* dx =
            prefabs::Box(streets, fmt::format("Street {} centre", i), {0, 0.026f, line}, {kRoadLength, 0.01f, 0.2f},
                         Material::Create(fmt::format("LaneX{}", i), Color::White(), pal.laneAlongX->mainTexture));
        dx->GetComponent<k9::MeshRenderer>()->material()->mainTextureScale = {kRoadLength / 6, 1};
    }
    // Zebra crossings on every arm of every crossroads, just off the junction.
    GameObject* zebras = streets->CreateChild("Crossings");
    auto* r = zebras->AddComponent<k9::MeshRenderer>();
    // A crossing is 3 m deep, so with its centre 2.2 m past the junction's edge it covers 0.7 m to
    // 3.7 m from that edge.
    const float off = kStreetWidth * 0.5f + 2.2f;
    for (int i = 0; i < kStreetsPerAxis; ++i)
        for (int j = 0; j < kStreetsPerAxis; ++j) {
            const float x = -kCityHalfExtent + float(i) * kStreetPitch, z = -kCityHalfExtent + float(j) * kStreetPitch;
            for (float s : {-1.0f, 1.0f}) {
                r->parts.push_back(
                    MeshPart::At(MeshKind::Box, {x, 0.03f, z + s * off}, {kStreetWidth - 1, 0.01f, 3.0f}, 0));
                r->parts.push_back(
                    MeshPart::At(MeshKind::Box, {x + s * off, 0.031f, z}, {3.0f, 0.01f, kStreetWidth - 1}, 1));
            }
        }
    r->SetMaterials({pal.zebraAlongZ, pal.zebraAlongX});
}

// A building on `base` with window rows, a roof with a parapet and, on some,
// a shop front with an awning and a sign toward `street` (a unit axis).
void Building(GameObject* block, const std::string& name, const Vec3& base, const Vec3& size, const Palette& pal,
              uint32_t seed, const Vec3& street, bool shop) {
    GameObject* go = prefabs::Building(block, name, base, size, pal.walls[seed % pal.walls.size()], pal.darkWindow);
    auto* r = go->GetComponent<k9::MeshRenderer>();
    // Lit windows are a second material on some rows.
    std::vector<k9::MaterialPtr> mats = r->materials();
    // The slot numbers hold only while the prefab brings exactly two materials of its own. The
    // parts below name these slots by number, so new materials belong at the end.
    mats.push_back(pal.litWindow);                             // 2
    mats.push_back(pal.roof);                                  // 3
    mats.push_back(pal.signs[(seed / 7) % pal.signs.size()]);  // 4
    mats.push_back(pal.glass);                                 // 5
    mats.push_back(pal.metal);                                 // 6
    r->SetMaterials(std::move(mats));
    // Turns about two rows in five into lit ones, leaving part 0 alone. It has to run before the
    // roof and shop are added, since it would repaint their parts as windows too.
    for (size_t i = 1; i < r->parts.size(); ++i)
        if (Hash(seed, uint32_t(i)) % 5 < 2) r->parts[i].materialSlot = 2;
    // Roof: a parapet and, on some, a box of plant room or a water tank.
    r->parts.push_back(MeshPart::At(MeshKind::Box, {0, size.y + 0.25f, 0}, {size.x + 0.3f, 0.5f, size.z + 0.3f}, 3));
    switch (seed % 3) {
        case 0:
            r->parts.push_back(
                MeshPart::At(MeshKind::Box, {size.x * 0.2f, size.y + 1.2f, -size.z * 0.15f}, {3.5f, 2.4f, 3}, 6));
            break;
        case 1:
            r->parts.push_back(
                MeshPart::At(MeshKind::Cylinder, {-size.x * 0.25f, size.y + 1.5f, size.z * 0.2f}, {2.2f, 3, 2.2f}, 3));
            break;
        default:
            r->parts.push_back(
                MeshPart::At(MeshKind::Box, {0, size.y + 0.9f, 0}, {size.x * 0.6f, 1.8f, size.z * 0.6f}, 0));
            break;
    }
    if (!shop) return;
    // The shop on the street side: a glass front, an awning and a sign board.
    const Vec3 across{street.z, 0, -street.x};
    // The dot product picks the size along one axis and abs drops the sign of the direction. A
    // building 20 by 10 facing -x has half = 10, its front face, and width = 0.8 * 10 = 8 along z.
    const float half = std::abs(glm::dot(size, street)) * 0.5f;
    const float width = std::abs(glm::dot(size, across)) * 0.8f;
    auto part = [&](float out, float y, float w, float h, float depth, int slot) {
        // `out` is measured from the front face. Each call below passes half its depth, so the
        // part's back sits flush with the wall: the awning at 0.9 with depth 1.8 runs from 0 to
        // 1.8.
        Vec3 c = street * (half + out) + Vec3(0, y, 0);
        Vec3 s = across * w + street * depth + Vec3(0, h, 0);
        // A street pointing along -x or -z makes s negative, which a size must not be.
        r->parts.push_back(MeshPart::At(MeshKind::Box, c, {std::abs(s.x), s.y, std::abs(s.z)}, slot));
    };
    part(0.03f, 1.4f, width, 2.4f, 0.06f, 5);       // shop window
    part(0.9f, 3.0f, width, 0.15f, 1.8f, 4);        // awning
    part(0.1f, 3.8f, width * 0.7f, 0.9f, 0.2f, 4);  // sign
}

void BuildBlocks(GameObject* blocks, const Palette& pal, const std::vector<int>& openBlocks) {
    const float kerbToKerb = kStreetPitch - kStreetWidth;
    for (int bx = 0; bx < kBlocksPerAxis; ++bx)
        for (int bz = 0; bz < kBlocksPerAxis; ++bz) {
            // The block number: openBlocks uses it, and BuildFurniture counts the same way, so
            // both must change together.
            const int n = bx * kBlocksPerAxis + bz;
            GameObject* block = blocks->CreateChild(fmt::format("Block {}", n));
            block->transform.localPosition = BlockCentre(bx, bz);
            prefabs::Box(block, "Pavement", {0, 0.08f, 0}, {kerbToKerb, 0.16f, kerbToKerb}, pal.pavement);
            // A lighter kerb stone all round.
            auto* kerb = block->CreateChild("Kerb")->AddComponent<k9::MeshRenderer>();
            // Each stone is 0.3 wide and centred 0.15 in, so its outer face lines up with the
            // pavement's edge, and its top at 0.18 shows just above the pavement's 0.16.
            for (float s : {-1.0f, 1.0f}) {
                kerb->parts.push_back(MeshPart::At(MeshKind::Box, {s * (kerbToKerb * 0.5f - 0.15f), 0.09f, 0},
                                                   {0.3f, 0.18f, kerbToKerb}));
                kerb->parts.push_back(MeshPart::At(MeshKind::Box, {0, 0.09f, s * (kerbToKerb * 0.5f - 0.15f)},
                                                   {kerbToKerb, 0.18f, 0.3f}));
            }
            kerb->SetMaterial(pal.kerb);
            if (std::find(openBlocks.begin(), openBlocks.end(), n) != openBlocks.end()) {
                // A small green, until a mission builds its place over it.
                prefabs::Box(block, "Green", {0, 0.165f, 0}, {kLotSize + 1, 0.02f, kLotSize + 1}, pal.ground);
                // An open block keeps its pavement and kerb, and BuildFurniture still lines it
                // with trees and lamps; only the buildings are skipped.
                continue;
            }

            // The block's style: how many buildings, how tall; neighbours differ
            // because the pattern steps by the block's parity in both axes.
            const int style = (bx * 3 + bz * 5 + (bx + bz) % 2) % 4;
            const float lot = kLotSize;
            struct Lot {
                Vec3 centre, size;
            };
            std::vector<Lot> lots;
            // Heights stay 0 here and are filled in per building below. q % 2 picks the side in x
            // and q / 2 the side in z; taking 1.5 off each size leaves a 1.5 m alley between
            // towers.
            if (style == 0) {  // four towers
                for (int q = 0; q < 4; ++q)
                    lots.push_back({{(q % 2 ? 1 : -1) * lot * 0.25f, 0, (q / 2 ? 1 : -1) * lot * 0.25f},
                                    {lot * 0.5f - 1.5f, 0, lot * 0.5f - 1.5f}});
            } else if (style == 1) {  // two long slabs
                for (int q = 0; q < 2; ++q)
                    lots.push_back({{0, 0, (q ? 1 : -1) * lot * 0.25f}, {lot - 2, 0, lot * 0.5f - 2}});
            } else if (style == 2) {  // one big block and two small
                lots.push_back({{-lot * 0.2f, 0, 0}, {lot * 0.6f - 1.5f, 0, lot - 2}});
                for (int q = 0; q < 2; ++q)
                    lots.push_back(
                        {{lot * 0.3f, 0, (q ? 1 : -1) * lot * 0.25f}, {lot * 0.4f - 1.5f, 0, lot * 0.5f - 1.5f}});
            } else {  // a row of six narrow houses around a yard
                // Two rows centred 0.32 of the lot either side of the middle, each 0.36 deep less
                // 1 m, leave a yard of 0.28 of the lot plus 1 m between them.
                for (int q = 0; q < 3; ++q)
                    for (float s : {-1.0f, 1.0f})
                        lots.push_back(
                            {{(float(q) - 1) * lot / 3, 0, s * lot * 0.32f}, {lot / 3 - 1, 0, lot * 0.36f - 1}});
            }
            for (size_t q = 0; q < lots.size(); ++q) {
                const uint32_t seed = Hash(uint32_t(n), uint32_t(q));
                const float floors = style == 3   ? float(2 + seed % 3)
                                     : style == 0 ? float(4 + seed % 6)
                                                  : float(3 + seed % 5);
                Vec3 size = lots[q].size;
                size.y = floors * 3.2f + 1.2f;
                Vec3 base = lots[q].centre + Vec3(0, 0.16f, 0);
                // The shop faces the nearer street.
                Vec3 street = std::abs(base.x) > std::abs(base.z) ? Vec3(base.x > 0 ? 1.0f : -1.0f, 0, 0)
                                                                  : Vec3(0, 0, base.z > 0 ? 1.0f : -1.0f);
                // A tie in the street test goes to z, which is how the four towers face. Adding a
                // multiple of 3 keeps seed % 3 unless the sum wraps, so as a rule the buildings
                // that get case 0's roof box have no shop.
                Building(block, fmt::format("Building {}", q), base, size, pal, seed + uint32_t(n) * 3u, street,
                         seed % 3 != 0);
            }
        }
}

// Along every block's four pavements: trees, lamp posts, benches and bins, one renderer per block.
void BuildFurniture(GameObject* root, const Palette& pal) {
    const float kerbToKerb = kStreetPitch - kStreetWidth;
    const float edge = kerbToKerb * 0.5f - 0.7f;  // just inside the kerb
    for (int bx = 0; bx < kBlocksPerAxis; ++bx)
        for (int bz = 0; bz < kBlocksPerAxis; ++bz) {
            const int n = bx * kBlocksPerAxis + bz;
            GameObject* g = root->CreateChild(fmt::format("Furniture {}", n));
            g->transform.localPosition = BlockCentre(bx, bz);
            auto* r = g->AddComponent<k9::MeshRenderer>();
            // Slots: bark, leaves, metal, lamp head, wood, bin, leaves 2.
            r->SetMaterials({pal.bark, pal.leaves[size_t(n) % pal.leaves.size()], pal.metal, pal.lamp, pal.wood,
                             pal.paints[4], pal.leaves[size_t(n + 1) % pal.leaves.size()]});
            for (int side = 0; side < 4; ++side) {
                const Vec3 out = side == 0   ? Vec3(1, 0, 0)
                                 : side == 1 ? Vec3(-1, 0, 0)
                                 : side == 2 ? Vec3(0, 0, 1)
                                             : Vec3(0, 0, -1);
                const Vec3 along{out.z, 0, -out.x};
                const float yaw = glm::degrees(std::atan2(out.x, out.z));
                for (int k = -2; k <= 2; ++k) {
                    const Vec3 at = out * edge + along * (float(k) * 7.0f);
                    // k + 2 keeps the hash input from going negative, and n * 4 + side differs for
                    // every side in the city, so each place has its own input to vary by.
                    const uint32_t h = Hash(uint32_t(n * 4 + side), uint32_t(k + 2));
                    if (k == 0) continue;  // the middle of the side stays open
                    // k = -2 and 2 give trees 14 m from the middle, k = -1 and 1 lamps at 7 m; in
                    // C++ -1 % 2 is -1, so this tests for 0 and not for 1.
                    if (k % 2 == 0) {      // a tree: trunk and one crown
                        const float tall = 3.5f + float(h % 3) * 0.6f;
                        r->parts.push_back(MeshPart::At(MeshKind::LowCylinder, at + Vec3(0, 0.16f + tall * 0.5f, 0),
                                                        {0.28f, tall, 0.28f}, 0));
                        r->parts.push_back(MeshPart::At(MeshKind::LowSphere, at + Vec3(0, tall + 1.2f, 0),
                                                        {3.0f, 3.0f, 3.0f}, h % 2 ? 1 : 6));
                    } else {  // a lamp post leaning over the road, with a bench or a bin beside it
                        r->parts.push_back(
                            MeshPart::At(MeshKind::LowCylinder, at + Vec3(0, 3.2f, 0), {0.16f, 6.1f, 0.16f}, 2));
                        r->parts.push_back(MeshPart::At(MeshKind::Box, at + out * 0.7f + Vec3(0, 6.2f, 0),
                                                        Vec3(0.12f) + glm::abs(out) * 1.3f, 2));
                        // The post stands 0.7 inside the kerb and the head is 1.3 further out, so
                        // it hangs 0.6 m over the road.
                        r->parts.push_back(
                            MeshPart::At(MeshKind::Box, at + out * 1.3f + Vec3(0, 6.05f, 0), {0.5f, 0.18f, 0.5f}, 3));
                        const Vec3 beside = at + along * 2.2f - out * 0.3f;
                        if (h % 2) {
                            r->parts.push_back(MeshPart::At(MeshKind::Box, beside + Vec3(0, 0.6f, 0),
                                                            {1.8f, 0.08f, 0.5f}, 4, {0, yaw + 90, 0}));
                            r->parts.push_back(MeshPart::At(MeshKind::Box, beside - out * 0.25f + Vec3(0, 0.95f, 0),
                                                            {1.8f, 0.5f, 0.08f}, 4, {0, yaw + 90, 0}));
                            r->parts.push_back(MeshPart::At(MeshKind::Box, beside + Vec3(0, 0.38f, 0),
                                                            {1.6f, 0.44f, 0.4f}, 2, {0, yaw + 90, 0}));
                        } else {
                            r->parts.push_back(MeshPart::At(MeshKind::LowCylinder, beside + Vec3(0, 0.6f, 0),
                                                            {0.55f, 0.9f, 0.55f}, 5));
                        }
                    }
                }
            }
        }
}

// Bus stops: a shelter with a roof, a glass back, a bench and a sign post.
void BusStop(GameObject* parent, const std::string& name, const Vec3& at, float yaw, const Palette& pal) {
    GameObject* g = parent->CreateChild(name);
    g->transform.localPosition = at;
    // The glass back is at local z = -0.75, so the open side faces +z and yaw turns it to the
    // road: 90 makes it face +x.
    g->transform.localRotation = k9::QuatFromEuler({0, yaw, 0});
    auto* r = g->AddComponent<k9::MeshRenderer>();
    r->parts = {MeshPart::At(MeshKind::Box, {0, 2.5f, 0}, {3.6f, 0.12f, 1.6f}, 0),
                MeshPart::At(MeshKind::Box, {0, 1.35f, -0.75f}, {3.5f, 2.2f, 0.05f}, 1),
                MeshPart::At(MeshKind::Box, {-1.75f, 1.35f, 0}, {0.08f, 2.3f, 1.5f}, 1),
                MeshPart::At(MeshKind::LowCylinder, {1.75f, 1.35f, 0.7f}, {0.1f, 2.3f, 0.1f}, 0),
                MeshPart::At(MeshKind::Box, {0, 0.6f, -0.45f}, {2.6f, 0.08f, 0.45f}, 2),
                MeshPart::At(MeshKind::LowCylinder, {2.4f, 1.4f, 0.5f}, {0.08f, 2.8f, 0.08f}, 0),
                MeshPart::At(MeshKind::Box, {2.4f, 2.9f, 0.5f}, {0.7f, 0.7f, 0.06f}, 3)};
    r->SetMaterials({pal.metal, pal.glass, pal.wood, pal.signs[3]});
}

void BuildParked(GameObject* parked, const Palette& pal) {
    // Parked at the outer kerb of the right-hand lane, clear of the crossings.
    const float kerb = kStreetWidth * 0.5f - 1.2f;
    int n = 0;
    auto paint = [&](int i) { return pal.paints[size_t(i) % pal.paints.size()]; };
    for (int i = 0; i < kStreetsPerAxis; ++i) {
        float line = -kCityHalfExtent + float(i) * kStreetPitch;
        for (int b = 0; b < 2; ++b) {
            // Picks a block's middle, then shifts 3 m back for b = 0 and 3 m on for b = 1. For i =
            // 3, b = 1 the block is (3 + 2) % 4 = 1, so along is -kCityHalfExtent + 1.5 pitches +
            // 3.
            float along = -kCityHalfExtent + kStreetPitch * (float((i + b * 2) % 4) + 0.5f) + float(b) * 6.0f - 3.0f;
            prefabs::Car(parked, fmt::format("Parked car {}", n++), {line + kerb, 0, along}, 0, paint(i + b), pal.glass,
                         pal.tyre);
            prefabs::Car(parked, fmt::format("Parked car {}", n++), {along, 0, line - kerb}, 90, paint(i + b + 3),
                         pal.glass, pal.tyre);
        }
    }
    // Stands on the other side of its avenue from the parked cars, which are at line + kerb, and
    // on the side of bus stop 1.
    prefabs::Bus(parked, "Parked bus", {-kCityHalfExtent - kerb, 0, 0}, 180, pal.paints[3], pal.glass, pal.tyre);
    const float stop = kStreetWidth * 0.5f + kPavementWidth * 0.5f + 0.2f;
    BusStop(parked, "Bus stop 1", {-kCityHalfExtent - stop, 0.16f, 14}, 90, pal);
    // Stops 2 and 3 stand beside the line at half of kCityHalfExtent, so the grid must have a
    // street there.
    BusStop(parked, "Bus stop 2", {kCityHalfExtent * 0.5f + stop, 0.16f, -kCityHalfExtent * 0.5f - 16}, -90, pal);
    BusStop(parked, "Bus stop 3", {14, 0.16f, kCityHalfExtent * 0.5f + stop}, 180, pal);
}

void BuildEdge(GameObject* edge, const Palette& pal) {
    // Plain solid slabs the bike, the officer and the dogs' mesh all respect.
    const float centre = kEdgeWallInner + kEdgeWallThickness * 0.5f;
    const float length = 2 * kPlayableHalfExtent;
    const Vec3 along{length, kEdgeWallHeight, kEdgeWallThickness};
    const Vec3 across{kEdgeWallThickness, kEdgeWallHeight, length};
    struct Side {
        const char* name;
        Vec3 at, size;
    };
    for (const Side& side : {Side{"North wall", {0, 0, centre}, along}, Side{"South wall", {0, 0, -centre}, along},
                             Side{"East wall", {centre, 0, 0}, across}, Side{"West wall", {-centre, 0, 0}, across}}) {
        GameObject* wall =
            prefabs::Box(edge, side.name, side.at + Vec3(0, kEdgeWallHeight * 0.5f, 0), side.size, pal.edge);
        // The collider is in the wall's own units, where 1 is the whole slab, as the coping's
        // sizes below also are.
        wall->AddComponent<k9::BoxCollider>()->size = {1, 1, 1};
        // A red coping along the top, so the wall reads as a wall and not as more road.
        const float coping = 0.15f / kEdgeWallHeight;
        // In those units the wall's top is 0.5, so half a coping higher rests the strip on it;
        // 0.15 divided by the height comes out as 0.15 m.
        prefabs::Box(wall, "Coping", {0, 0.5f + coping * 0.5f, 0}, {1, coping, 1}, pal.edgeTop);
    }
}

}  // namespace

void Build(GameObject* root, const Palette& palette, const std::vector<int>& openBlocks) {
    const float span = 2 * kGroundHalfExtent;
    // Half its 0.1 thickness below 0 puts the grass top at exactly 0, which the road heights in
    // BuildStreets count on.
    prefabs::Box(root, "Ground", {0, -0.05f, 0}, {span, 0.1f, span}, palette.ground);
    BuildStreets(root->CreateChild("Streets"), palette);
    BuildBlocks(root->CreateChild("Blocks"), palette, openBlocks);
    BuildFurniture(root->CreateChild("Furniture"), palette);
    BuildParked(root->CreateChild("Parked"), palette);
    BuildEdge(root->CreateChild("Edge"), palette);
}

}  // namespace game::city
