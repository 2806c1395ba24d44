// What the officer on foot is shown: who the crosshair is over, the hit
// marker, the gun's rounds and reload, the health bar and the hurt flash.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/gun_models.h"
#include "game/level/foot_hud.h"
#include "game/level/saved_keys.h"
#include "kits/fps/player_health.h"
#include "kits/fps/weapon_manager.h"
#include "kits/fps/weapon_stats.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using game::FootHud;
using k9test::MissionFixture;

namespace {

TEST(FootHud, TellsWhomTheCrosshairIsOverAndShowsHitsRoundsAndHurt) {
    MissionFixture m(1);
    auto* hud = GameObject::FindObjectOfType<FootHud>();
    ASSERT_TRUE(hud);
    m.StartPlay();
    m.Step();
    EXPECT_FALSE(hud->group->activeSelf()) << "nothing of it while riding";
    m.RideToCheckpoint();
    m.Step();
    ASSERT_TRUE(hud->group->activeSelf());

    // Brings the physics world up to date with transforms moved by the ride, so that the aim
    // checks meet the figures where they now stand.
    Physics::SyncTransforms();
    const Vec3 eye = m.ui().stickman->transform.position() + Vec3(0, 1.6f, 0);
    // Aims from eye height, 1.6 above the officer's origin, at a point 1.2 above the target's
    // origin. The direction is normalized because the two points can be any distance apart.
    auto aimAt = [&](const char* name) {
        const Vec3 at = m.Named(name)->transform.position() + Vec3(0, 1.2f, 0);
        return FootHud::AimAt(eye, glm::normalize(at - eye), m.ui().stickman.get());
    };
    EXPECT_EQ(aimAt("Officer 1"), FootHud::Aim::Spare);
    EXPECT_EQ(aimAt("Hostage"), FootHud::Aim::Spare);
    EXPECT_EQ(aimAt("Kidnapper"), FootHud::Aim::Criminal);
    // Straight up there is nobody to meet, which covers the empty result.
    EXPECT_EQ(FootHud::AimAt(eye, {0, 1, 0}, m.ui().stickman.get()), FootHud::Aim::Nothing);

    kits::Weapon& gun = m.Gun();
    // Rounds, reload and hurt first: the kidnapper's fall ends the level.
    gun.ammo = 3;
    gun.reserve = 30;
    // The counts are set by hand first, so the reload has rounds in reserve to draw on.
    gun.StartReload();
    m.Step();
    ASSERT_TRUE(hud->reloadGroup->activeSelf());
    // Half the reload time should fill half the bar. The tolerance of 0.1 absorbs the step already
    // taken and the rounding to whole frames.
    m.Advance(gun.stats.reloadTime * 0.5f);
    EXPECT_NEAR(hud->reloadBar->fillAmount(), 0.5f, 0.1f);
    // Brings the total to one and a half reload times, well past the end.
    m.Advance(gun.stats.reloadTime);
    EXPECT_FALSE(hud->reloadGroup->activeSelf());

    auto* health = m.ui().stickman->GetComponent<kits::PlayerHealth>();
    health->ApplyDamage(30);
    m.Step();
    EXPECT_TRUE(hud->hurtFlashShown());
    // A hit of 30 leaves the bar at 0.7, so full health corresponds to 100 points.
    EXPECT_NEAR(hud->healthBar->fillAmount(), 0.7f, 0.01f);
    m.Advance(0.5f);
    EXPECT_FALSE(hud->hurtFlashShown());

    // Read only now because the reload has changed the count. If it were 12, the text would have
    // to contain "11/" after the shot.
    const int before = gun.ammo;
    ASSERT_TRUE(m.FireAt(m.Named("Kidnapper")));
    m.Step();
    EXPECT_TRUE(hud->hitMarkerShown());
    EXPECT_NE(hud->ammoText->text.find(std::to_string(before - 1) + "/"), std::string::npos) << hud->ammoText->text;
    m.Advance(0.3f);
    EXPECT_FALSE(hud->hitMarkerShown()) << "the marker is a flash";
}

}  // namespace

TEST(FootHud, EveryGunIsHeldByItsGripInTheHandWithTheMuzzleAhead) {
    MissionFixture m(0);
    GameObject* pivot = m.ui().stickman->FindChild("CameraPivot");
    ASSERT_TRUE(pivot);
    // The hand's localPosition is compared below with points in the pivot's space, which works
    // only while Sleeves sits directly under CameraPivot.
    GameObject* hand = pivot->FindChild("Sleeves");
    ASSERT_TRUE(hand);
    auto* weapons = m.ui().stickman->GetComponent<kits::WeaponManager>();
    for (int gun = 0; gun < game::keys::kGunCount; ++gun) {
        SCOPED_TRACE(gun);
        // The loop counts guns in shop order, and ShopGunSlot turns that number into the weapon
        // manager's slot.
        GameObject* model = weapons->weaponAt(kits::ShopGunSlot(gun))->gameObject()->FindChild("Model");
        ASSERT_TRUE(model);
        // The grip, seen from the camera, lies in the closed fist: a centimetre at most off its middle.
        const game::frontend::GunHold hold = game::frontend::GunHoldOf(gun);
        // Goes from model space to world space and then into the pivot's space, so the result does
        // not depend on where the officer stands or faces.
        const Vec3 grip = pivot->transform.InverseTransformPoint(model->transform.TransformPoint(hold.grip));
        EXPECT_LT(glm::distance(grip, hand->transform.localPosition), 0.01f);
        const Vec3 muzzle = pivot->transform.InverseTransformPoint(model->transform.TransformPoint(hold.muzzle));
        // Ahead is positive z in the pivot's space, and the muzzle must lead the grip by more than
        // 0.05.
        EXPECT_GT(muzzle.z, grip.z + 0.05f) << "the gun points ahead";
        GameObject* flash = weapons->weaponAt(kits::ShopGunSlot(gun))->muzzleFlash.get();
        ASSERT_TRUE(flash);
        EXPECT_LT(glm::distance(pivot->transform.InverseTransformPoint(flash->transform.position()), muzzle), 0.08f)
            << "the flash is at the muzzle";
    }
}
