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
using k9::Vec3;

bool OnStreet(const Vec3& p) {
    auto nearLine = [](float v) {
        float nearest = std::round(v / kStreetPitch) * kStreetPitch;
        return std::abs(nearest) <= kCityHalfExtent && std::abs(v - nearest) <= kStreetWidth * 0.5f;
    };
    const float edge = kCityHalfExtent + kStreetWidth * 0.5f;
    bool inside = std::abs(p.x) <= edge && std::abs(p.z) <= edge;
    return inside && (nearLine(p.x) || nearLine(p.z));
}

bool InsideCity(const Vec3& p) {
    // A little below the ground is still the ground: feet and wheels sit on it.
    return std::abs(p.x) < kPlayableHalfExtent && std::abs(p.z) < kPlayableHalfExtent && p.y > -1.0f;
}

Vec3 NearestStreetPoint(const Vec3& p) {
    auto line = [](float v) { return std::clamp(std::round(v / kStreetPitch) * kStreetPitch, -kCityHalfExtent, kCityHalfExtent); };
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

Palette Palette::Make() {
    Palette p;
    p.ground = Material::Create("Grass", {0.36f, 0.52f, 0.3f, 1});
    p.asphalt = Material::Create("Asphalt", {0.22f, 0.22f, 0.24f, 1});
    p.lane = Material::Create("Lane", {0.92f, 0.9f, 0.78f, 1});
    p.pavement = Material::Create("Pavement", {0.62f, 0.6f, 0.57f, 1});
    p.window = Material::Create("Window", {0.45f, 0.6f, 0.72f, 1});
    p.glass = Material::Create("Glass", {0.2f, 0.26f, 0.32f, 1});
    p.tyre = Material::Create("Tyre", {0.08f, 0.08f, 0.08f, 1});
    p.edge = Material::Create("EdgeWall", {0.8f, 0.78f, 0.72f, 1});
    p.edgeTop = Material::Create("EdgeWallTop", {0.72f, 0.2f, 0.16f, 1});
    const Color walls[4] = {{0.78f, 0.72f, 0.62f, 1}, {0.62f, 0.36f, 0.3f, 1}, {0.7f, 0.7f, 0.72f, 1}, {0.86f, 0.8f, 0.6f, 1}};
    const Color paints[4] = {{0.75f, 0.12f, 0.1f, 1}, {0.1f, 0.3f, 0.7f, 1}, {0.92f, 0.92f, 0.9f, 1}, {0.95f, 0.75f, 0.1f, 1}};
    for (int i = 0; i < 4; ++i) {
        p.walls[i] = Material::Create(fmt::format("Wall{}", i), walls[i]);
        p.paints[i] = Material::Create(fmt::format("Paint{}", i), paints[i]);
    }
    return p;
}

namespace {

void BuildStreets(GameObject* streets, const Palette& pal) {
    const float length = 2 * kCityHalfExtent + kStreetWidth;
    for (int i = 0; i < kStreetsPerAxis; ++i) {
        float line = -kCityHalfExtent + float(i) * kStreetPitch;
        // Roads along z (at x = line) and along x (at z = line), a hair above the grass.
        prefabs::Box(streets, fmt::format("Avenue {}", i), {line, 0.01f, 0}, {kStreetWidth, 0.02f, length}, pal.asphalt);
        prefabs::Box(streets, fmt::format("Street {}", i), {0, 0.012f, line}, {length, 0.02f, kStreetWidth}, pal.asphalt);
        prefabs::Box(streets, fmt::format("Avenue {} centre", i), {line, 0.025f, 0}, {0.25f, 0.01f, length}, pal.lane);
        prefabs::Box(streets, fmt::format("Street {} centre", i), {0, 0.026f, line}, {length, 0.01f, 0.25f}, pal.lane);
    }
}

void BuildBlocks(GameObject* blocks, const Palette& pal) {
    const float kerbToKerb = kStreetPitch - kStreetWidth;
    int n = 0;
    for (int bx = 0; bx < kStreetsPerAxis - 1; ++bx)
        for (int bz = 0; bz < kStreetsPerAxis - 1; ++bz, ++n) {
            Vec3 centre{-kCityHalfExtent + kStreetPitch * (float(bx) + 0.5f), 0, -kCityHalfExtent + kStreetPitch * (float(bz) + 0.5f)};
            GameObject* block = blocks->CreateChild(fmt::format("Block {}", n));
            block->transform.localPosition = centre;
            prefabs::Box(block, "Pavement", {0, 0.08f, 0}, {kerbToKerb, 0.16f, kerbToKerb}, pal.pavement);
            // Four buildings per lot, heights varied by a fixed pattern so the skyline is not flat.
            const float half = kLotSize * 0.25f;
            for (int q = 0; q < 4; ++q) {
                float h = 8.0f + float((n * 7 + q * 5) % 6) * 4.0f;
                Vec3 base{(q % 2 ? half : -half), 0.16f, (q / 2 ? half : -half)};
                Vec3 size{kLotSize * 0.5f - 1.5f, h, kLotSize * 0.5f - 1.5f};
                prefabs::Building(block, fmt::format("Building {}", q), base, size, pal.walls[size_t((n + q) % 4)], pal.window);
            }
        }
}

void BuildParked(GameObject* parked, const Palette& pal) {
    // Parked at the outer kerb of the right-hand lane, clear of the crossings.
    const float kerb = kStreetWidth * 0.5f - 1.2f;
    int n = 0;
    for (int i = 0; i < kStreetsPerAxis; ++i) {
        float line = -kCityHalfExtent + float(i) * kStreetPitch;
        float along = -kCityHalfExtent + kStreetPitch * (float(i % 4) + 0.5f);
        prefabs::Car(parked, fmt::format("Parked car {}", n++), {line + kerb, 0, along}, 0, pal.paints[size_t(i % 4)], pal.glass, pal.tyre);
        prefabs::Car(parked, fmt::format("Parked car {}", n++), {along, 0, line - kerb}, 90, pal.paints[size_t((i + 1) % 4)], pal.glass,
                     pal.tyre);
    }
    prefabs::Bus(parked, "Parked bus", {-kCityHalfExtent - kerb, 0, 0}, 180, pal.paints[3], pal.glass, pal.tyre);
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
        GameObject* wall = prefabs::Box(edge, side.name, side.at + Vec3(0, kEdgeWallHeight * 0.5f, 0), side.size, pal.edge);
        wall->AddComponent<k9::BoxCollider>()->size = {1, 1, 1};
        // A red coping along the top, so the wall reads as a wall and not as more road.
        const float coping = 0.15f / kEdgeWallHeight;
        prefabs::Box(wall, "Coping", {0, 0.5f + coping * 0.5f, 0}, {1, coping, 1}, pal.edgeTop);
    }
}

}  // namespace

void Build(GameObject* root, const Palette& palette) {
    const float span = 2 * kGroundHalfExtent;
    prefabs::Box(root, "Ground", {0, -0.05f, 0}, {span, 0.1f, span}, palette.ground);
    BuildStreets(root->CreateChild("Streets"), palette);
    BuildBlocks(root->CreateChild("Blocks"), palette);
    BuildParked(root->CreateChild("Parked"), palette);
    BuildEdge(root->CreateChild("Edge"), palette);
}

}  // namespace game::city
