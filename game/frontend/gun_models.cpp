#include "game/frontend/gun_models.h"

#include "engine/render/mesh_renderer.h"
#include "game/frontend/gun_skins.h"

namespace game::frontend {

using k9::MeshKind;
using k9::MeshPart;

namespace {

constexpr int kBody = 0, kSecond = 1, kMetal = 2;
// Cylinders stand along y; turned a quarter about z they lie along the barrel.
const k9::Vec3 kAlongX{0, 0, 90};

MeshPart Box(k9::Vec3 at, k9::Vec3 size, int slot, float tilt = 0) {
    return MeshPart::At(MeshKind::Box, at, size, slot, {0, 0, tilt});
}
MeshPart Tube(k9::Vec3 at, float diameter, float length, int slot) {
    return MeshPart::At(MeshKind::Cylinder, at, {diameter, length, diameter}, slot, kAlongX);
}

std::vector<MeshPart> Parts(int gun) {
    switch (gun) {
        case 1:  // pump shotgun
            return {Tube({0.42f, 0.1f, 0}, 0.07f, 1.15f, kMetal),
                    Tube({0.3f, 0.02f, 0}, 0.06f, 0.85f, kMetal),
                    Box({0.4f, 0.02f, 0}, {0.32f, 0.1f, 0.1f}, kBody),
                    Box({-0.25f, 0.06f, 0}, {0.36f, 0.18f, 0.1f}, kMetal),
                    Box({-0.48f, -0.04f, 0}, {0.16f, 0.16f, 0.08f}, kBody, -20),
                    Box({-0.8f, -0.05f, 0}, {0.55f, 0.17f, 0.08f}, kBody, 6),
                    Box({-0.2f, -0.05f, 0}, {0.16f, 0.04f, 0.06f}, kMetal)};
        case 2:  // mp5
            return {Box({0, 0.08f, 0}, {0.7f, 0.16f, 0.12f}, kBody),
                    Box({0.44f, 0.06f, 0}, {0.24f, 0.13f, 0.13f}, kBody),
                    Tube({0.64f, 0.08f, 0}, 0.05f, 0.22f, kMetal),
                    Box({0.14f, -0.14f, 0}, {0.08f, 0.3f, 0.06f}, kMetal, 14),
                    Box({-0.16f, -0.12f, 0}, {0.11f, 0.26f, 0.09f}, kSecond, -15),
                    Box({-0.5f, 0.06f, 0}, {0.34f, 0.07f, 0.05f}, kMetal),
                    Box({-0.66f, 0.0f, 0}, {0.05f, 0.18f, 0.07f}, kMetal),
                    Box({0.1f, 0.19f, 0}, {0.3f, 0.05f, 0.05f}, kMetal)};
        case 3:  // ak47
            return {Box({0, 0.06f, 0}, {0.56f, 0.16f, 0.11f}, kSecond),
                    Box({0.42f, 0.04f, 0}, {0.3f, 0.12f, 0.12f}, kBody),
                    Tube({0.48f, 0.13f, 0}, 0.05f, 0.4f, kMetal),
                    Tube({0.74f, 0.06f, 0}, 0.045f, 0.36f, kMetal),
                    Box({0.1f, -0.13f, 0}, {0.1f, 0.2f, 0.07f}, kMetal, 12),
                    Box({0.15f, -0.3f, 0}, {0.1f, 0.18f, 0.07f}, kMetal, 26),
                    Box({-0.14f, -0.12f, 0}, {0.09f, 0.22f, 0.08f}, kBody, -15),
                    Box({-0.56f, -0.02f, 0}, {0.56f, 0.14f, 0.08f}, kBody, 6)};
        case 4:  // m4
            return {Box({0, 0.07f, 0}, {0.5f, 0.17f, 0.11f}, kBody),
                    Tube({0.42f, 0.07f, 0}, 0.13f, 0.38f, kBody),
                    Tube({0.72f, 0.07f, 0}, 0.045f, 0.3f, kMetal),
                    Box({0, 0.2f, 0}, {0.28f, 0.06f, 0.05f}, kBody),
                    Box({0.56f, 0.17f, 0}, {0.04f, 0.14f, 0.04f}, kMetal),
                    Box({0.08f, -0.15f, 0}, {0.09f, 0.28f, 0.07f}, kMetal, 8),
                    Box({-0.16f, -0.12f, 0}, {0.09f, 0.22f, 0.08f}, kBody, -18),
                    Box({-0.5f, 0.03f, 0}, {0.4f, 0.13f, 0.08f}, kBody)};
        default:  // m1911 pistol
            return {Box({0.06f, 0.16f, 0}, {0.8f, 0.16f, 0.1f}, kBody),
                    Box({-0.2f, -0.1f, 0}, {0.2f, 0.42f, 0.1f}, kBody, -12),
                    Tube({0.47f, 0.17f, 0}, 0.06f, 0.06f, kMetal),
                    Box({-0.01f, -0.01f, 0}, {0.2f, 0.05f, 0.06f}, kMetal),
                    Box({-0.32f, 0.22f, 0}, {0.06f, 0.06f, 0.05f}, kMetal)};
    }
}

}  // namespace

k9::GameObject* BuildGunModel(k9::GameObject* parent, int gun, std::string name) {
    k9::GameObject* go = parent->CreateChild(std::move(name));
    auto* r = go->AddComponent<k9::MeshRenderer>();
    r->parts = Parts(gun);
    k9::MaterialPtr first = GunMaterial(gun);
    k9::MaterialPtr second = GunSecondMaterial(gun);
    r->SetMaterials({first, second ? second : first, GunMetalMaterial()});
    return go;
}

}  // namespace game::frontend
