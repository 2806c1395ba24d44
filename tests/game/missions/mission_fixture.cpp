/*
 * Sets up a gameplay scene on one level with the shipped table and missions, and offers shortcuts
 * for riding to the checkpoint and shooting. The constructor hands GameplayFixture two callbacks,
 * one replacing the level table and one building the missions into the scene. Lookups go through
 * the current level's root object.
 */
#include "tests/game/missions/mission_fixture.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "game/scenes/levels.h"
#include "kits/fps/weapon_manager.h"

namespace k9test {

using k9::GameObject;

MissionFixture::MissionFixture(int level, int character) {
    k9::AudioSystem::Get().SetBackend(nullptr);
    k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    // The asset root is set before this, because the callbacks load shipped data while the fixture
    // is being built.
    fixture_ = std::make_unique<GameplayFixture>(GameplayOptions{
        .level = level,
        .character = character,
        .letterPause = 0.0f,
        .editTable = [](game::LevelTable& t) { t = game::LevelTable::Load(); },
        .editScene =
            [](k9::Scene& s) {
                auto* ui = s.FindAny("GameController")->GetComponent<game::UIScript>();
                game::levels::BuildMissions(s, *ui);
            },
    });
}

MissionFixture::~MissionFixture() {
    // Tears the scene down first, while the overrides it may have been built with still exist.
    fixture_.reset();
    k9::Assets::ClearOverrides();
}

GameObject* MissionFixture::Root() const { return ui().levels[size_t(game::General::CurrentLevel)].get(); }

// Searches direct children only and returns the first match, or null when there is none.
GameObject* MissionFixture::Named(const std::string& name) const {
    GameObject* root = Root();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->name == name) return root->GetChild(i);
    return nullptr;
}

void MissionFixture::RideToCheckpoint() {
    GameObject* cp = Checkpoint();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(cp && cp->activeInHierarchy());
    // Rolls in down the street at riding speed, as the dog would have led it.
    const k9::Vec3 forward = cp->transform.rotation() * k9::Vec3(0, 0, 1);
    // Moves half a unit per frame from 20 units out, at most 41 frames, and stops early once the
    // arrival has switched the bike off.
    for (float back = 20; back >= 0 && ui().bicycle->activeSelf(); back -= 0.5f) {
        ui().bicycle->transform.SetPositionAndRotation(cp->transform.position() - forward * back,
                                                       cp->transform.rotation());
        Step();
    }
    Step();
}

k9::kits::Weapon& MissionFixture::Gun() const {
    auto* manager = ui().stickman->GetComponent<k9::kits::WeaponManager>();
    k9::kits::Weapon* w = manager->current() ? manager->current() : manager->weaponAt(0);
    return *w;
}

void MissionFixture::Hit(GameObject* target, bool secondCast) const {
    k9::RaycastHit h;
    h.gameObject = target;
    h.collider = target->GetComponent<k9::Collider>();
    h.transform = &target->transform;
    h.point = target->transform.position() + k9::Vec3(0, 1, 0);
    h.normal = {0, 0, -1};
    Gun().HitObject(h, {0, 0, 1}, secondCast);
}

bool MissionFixture::FireAt(GameObject* target, float height) {
    // Brings the colliders to the objects' current positions, or the shot could meet a target
    // where it stood before.
    k9::Physics::SyncTransforms();
    k9::kits::Weapon& gun = Gun();
    // Removes the scatter so the shot goes exactly along the aim; the gun keeps this setting
    // afterwards.
    gun.stats.spread = 0;
    k9::Vec3 eye = ui().stickman->transform.position() + k9::Vec3(0, 1.6f, 0);
    k9::Vec3 aim = target->transform.position() + k9::Vec3(0, height, 0);
    return gun.TryFire(eye, glm::normalize(aim - eye));
}

}  // namespace k9test
