/*
 * Builds a fountain from simple meshes and keeps it moving. BuildFountain puts together the stone,
 * a water disc that LiquidAnim animates with the painted atlas, and a spout; the spout's
 * FountainSpray creates a drop at each interval. Each drop moves itself under gravity and carries
 * a destroyMe that removes it.
 */
#include "game/world/fountain.h"

#include <cmath>
#include <mutex>

#include "engine/render/mesh_renderer.h"
#include "game/world/destroy_me.h"
#include "game/world/liquid_anim.h"

namespace game::world {

using k9::Color;
using k9::Vec3;

// Painted on the first call and shared afterwards. The lock is held through the painting, so a
// second thread waits and gets the finished atlas instead of painting its own.
k9::TexturePtr WaterAtlas() {
    static std::mutex mutex;
    static k9::TexturePtr atlas;
    std::lock_guard lock(mutex);
    if (atlas) return atlas;
    const int n = kWaterFramePixels;
    atlas = std::make_shared<k9::Texture2D>(n * kWaterTiles, n * kWaterTiles, "WaterAtlas");
    const float frames = float(kWaterTiles * kWaterTiles);
    for (int row = 0; row < kWaterTiles; ++row)
        for (int col = 0; col < kWaterTiles; ++col) {
            // Frame 0 is the top-left cell; each frame moves the rings on by one step of the loop.
            const int frame = (kWaterTiles - 1 - row) * kWaterTiles + col;
            // One full turn is spread over the frames, so the step from the last frame back to the
            // first is as large as the others and the loop has no jump. The phase * 2 below makes
            // two whole turns and closes as well.
            const float phase = float(frame) / frames * 2 * 3.14159265f;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // Pixel centres relative to the middle of the cell, from just above -0.5 to
                    // just below 0.5.
                    float u = (float(x) + 0.5f) / float(n) - 0.5f, v = (float(y) + 0.5f) / float(n) - 0.5f;
                    float r = std::sqrt(u * u + v * v);
                    // The two sines weigh 0.25 each around 0.5, so wave stays within 0..1 and the
                    // blue below within 0.62..0.92. Subtracting the phase makes the rings travel
                    // outwards.
                    float wave = 0.5f + 0.25f * std::sin(r * 38 - phase) + 0.25f * std::sin((u + v) * 21 + phase * 2);
                    Color c{0.12f + 0.22f * wave, 0.38f + 0.25f * wave, 0.62f + 0.3f * wave, 1};
                    atlas->SetPixel(col * n + x, row * n + y, c);
                }
        }
    atlas->Apply();
    return atlas;
}

void FountainSpray::Update() {
    sinceLast_ += k9::Time::deltaTime;
    if (!k9::Elapsed(sinceLast_, interval)) return;
    // Time past the interval is dropped, so a long frame yields one drop, not a burst.
    sinceLast_ = 0;
    // A small fixed-seed scatter: the spray looks the same on every run.
    seed_ = seed_ * 1103515245u + 12345u;
    // An angle of 0 to 6.27 radians, almost a full circle. The shifts skip the lowest bits, which
    // repeat quickly in this kind of generator.
    const float a = float((seed_ >> 8) % 628) / 100.0f;
    const float s = spread * float((seed_ >> 4) % 100) / 100.0f;
    // A root object of the scene, not a child of the spout, so it flies on its own.
    k9::GameObject* drop = gameObject()->scene()->CreateObject("SprayDrop");
    drop->transform.SetPosition(transform().position());
    drop->transform.localScale = Vec3(0.14f);
    drop->AddComponent<k9::MeshRenderer>(k9::MeshKind::Sphere, k9::Material::Flat({0.7f, 0.85f, 1, 1}));
    drop->AddComponent<SprayDrop>()->velocity = {std::cos(a) * s, upSpeed, std::sin(a) * s};
    drop->AddComponent<destroyMe>()->destryAfter = dropLife;
}

void SprayDrop::Update() {
    const float dt = k9::Time::deltaTime;
    // Gravity is applied before the move, so each step uses the new speed.
    velocity.y -= 9.81f * dt;
    transform().Translate(velocity * dt);
}

k9::GameObject* BuildFountain(k9::Scene& scene, const Vec3& position, float radius) {
    k9::GameObject* root = scene.CreateObject(kFountainName);
    root->transform.localPosition = position;
    auto* stone = root->AddComponent<k9::MeshRenderer>();
    stone->parts = {k9::MeshPart::At(k9::MeshKind::Cylinder, {0, 0.3f, 0}, {radius * 2, 0.6f, radius * 2}, 0),
                    k9::MeshPart::At(k9::MeshKind::Cylinder, {0, 1.0f, 0}, {0.5f, 2.0f, 0.5f}, 0),
                    k9::MeshPart::At(k9::MeshKind::Cylinder, {0, 2.0f, 0}, {1.4f, 0.2f, 1.4f}, 0)};
    stone->SetMaterial(k9::Material::Flat({0.7f, 0.68f, 0.64f, 1}));

    k9::GameObject* water = root->CreateChild("Water");
    // Just above the basin, whose top is at 0.3 + 0.3 = 0.6, so the two surfaces do not coincide.
    water->transform.localPosition = {0, 0.62f, 0};
    // Leaves a stone rim of 0.25 all round: radius 2 gives water 3.5 across in a basin of 4. The
    // radius must be above 0.25 for a positive size.
    water->transform.localScale = {radius * 2 - 0.5f, 0.02f, radius * 2 - 0.5f};
    // Its own material: the flipbook swaps the material's texture every frame.
    water->AddComponent<k9::MeshRenderer>(k9::MeshKind::Cylinder,
                                          k9::Material::Create("FountainWater", Color::White(), WaterAtlas()));
    auto* liquid = water->AddComponent<LiquidAnim>();
    liquid->textureSize = {2, 2};
    liquid->scrollSpeed = {0.02f, 0.01f};

    k9::GameObject* spout = root->CreateChild("Spout");
    // Just above the top dish, which ends at 2.0 + 0.1 = 2.1.
    spout->transform.localPosition = {0, 2.15f, 0};
    spout->AddComponent<FountainSpray>();
    return root;
}

}  // namespace game::world
