/*
 * Checks which weapon the manager starts with, how it switches, and how a weapon fires, reloads
 * and spreads its pellets. Slots hold the kit's two weapons first and the shop guns after them, so
 * shop gun 2 sits in slot 4. The manager picks its starting slot on the first engine step, from
 * the stored SelectedGun, so preferences and carried flags have to be set before that step.
 * Preferences are in memory and closed again after each test.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "kits/fps/weapon_manager.h"
#include "tests/kits/fps/test_guns.h"

using namespace k9;
using namespace k9::kits;

namespace {

const std::vector<WeaponStats> kGuns = k9test::TestGuns();
// Two kit slots and five guns make seven. kGuns has to stay above this line, since globals in one
// file are initialised in order.
const int kSlots = kKitSlotCount + int(kGuns.size());

// Slot 1 gives the kit's second weapon; slot 4 gives kGuns[4 - 2], the third shop gun.
WeaponStats SlotStats(int slot) {
    return slot < kKitSlotCount ? KitWeaponStats(slot) : kGuns[size_t(slot - kKitSlotCount)];
}

// A manager with the kit's two slots and five shop guns.
struct ManagerFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    WeaponManager* manager = nullptr;

    ManagerFixture() {
        Prefs::OpenInMemory();
        GameObject* player = scene.CreateObject("FPS Player");
        manager = player->AddComponent<WeaponManager>();
        for (int slot = 0; slot < kSlots; ++slot) {
            auto* w = player->CreateChild(SlotStats(slot).name)->AddComponent<Weapon>();
            w->stats = SlotStats(slot);
            // The order of pushing makes the slot number, so kit weapons have to go in first.
            manager->weapons.push_back(w);
        }
    }
    ~ManagerFixture() override { Prefs::Close(); }
    Weapon* At(int slot) { return manager->weaponAt(slot); }
};

TEST_F(ManagerFixture, FirstSlotIsTheStoredGunPlusTwoWhenCarriedElseSlotZero) {
    struct Case {
        int selectedGun;
        bool carried;
        int expectSlot;
        bool warns;
    };
    const Case cases[] = {
        {0, true, 2, false}, {4, true, 6, false}, {2, true, 4, false}, {3, false, 0, false},  // not carried: slot 0
        {5, true, 2, true},  {-1, true, 2, true},  // outside the shop: gun 0, with a warning
    };
    for (const Case& c : cases) {
        // The starting slot is chosen once, on the first step, so each case needs a new engine and
        // manager.
        Engine e;
        Scene& s = e.NewEmptyScene();
        GameObject* player = s.CreateObject("FPS Player");
        auto* m = player->AddComponent<WeaponManager>();
        for (int slot = 0; slot < kSlots; ++slot) {
            auto* w = player->CreateChild("w" + std::to_string(slot))->AddComponent<Weapon>();
            w->stats = SlotStats(slot);
            m->weapons.push_back(w);
        }
        // Finds the slot the manager should end up looking at: 5 and -1 lie outside the five guns
        // and count as gun 0, slot 2. The carried flag has to be set on that weapon.
        int gunSlot = ShopGunSlot(c.selectedGun < 0 || c.selectedGun > 4 ? 0 : c.selectedGun);
        m->weaponAt(gunSlot)->carried = c.carried;
        Prefs::SetInt("SelectedGun", c.selectedGun);
        // Opened just before the step, so warnings from the setup are not counted.
        LogCapture log;
        e.Step(1 / 60.f);
        EXPECT_EQ(m->currentSlot(), c.expectSlot) << "SelectedGun " << c.selectedGun;
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns) << "SelectedGun " << c.selectedGun;
        // Just the chosen weapon's object may be active; the other six have to be off.
        for (int slot = 0; slot < kSlots; ++slot)
            EXPECT_EQ(m->weaponAt(slot)->gameObject()->activeSelf(), slot == c.expectSlot) << slot;
    }
}

TEST(WeaponManager, WithOnlyTheKitSlotsTheStoredGunIsNotAsked) {
    Prefs::OpenInMemory();
    // Gun 3 has no slot in this manager. Starting in slot 0 without a warning shows that the
    // setting was not looked at.
    Prefs::SetInt("SelectedGun", 3);
    Engine e;
    GameObject* player = e.NewEmptyScene().CreateObject("FPS Player");
    auto* m = player->AddComponent<WeaponManager>();
    for (int slot = 0; slot < kKitSlotCount; ++slot) {
        auto* w = player->CreateChild("w" + std::to_string(slot))->AddComponent<Weapon>();
        w->stats = KitWeaponStats(slot);
        m->weapons.push_back(w);
    }
    LogCapture log;
    e.Step(1 / 60.f);
    EXPECT_EQ(m->currentSlot(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Prefs::Close();
}

TEST_F(ManagerFixture, SwitchingSkipsWeaponsNotCarriedAndWraps) {
    for (int slot = 2; slot < kSlots; ++slot) At(slot)->carried = false;
    At(4)->carried = true;
    Prefs::SetInt("SelectedGun", 2);
    engine.Step(1 / 60.f);
    ASSERT_EQ(manager->currentSlot(), 4);
    // From slot 4 the next ones, 5 and 6, are not carried, so the search wraps round to 0. Going
    // back from 0 passes 6 and 5 and lands on 4 again.
    manager->NextWeapon();
    EXPECT_EQ(manager->currentSlot(), 0);
    manager->PreviousWeapon();
    EXPECT_EQ(manager->currentSlot(), 4);
    // A slot that is not carried is refused, and the weapon in hand stays.
    EXPECT_FALSE(manager->Equip(5));
    EXPECT_EQ(manager->currentSlot(), 4);
}

TEST_F(ManagerFixture, FireRateMagazineAndReload) {
    Prefs::SetInt("SelectedGun", 0);  // pistol: 3 shots a second, 12 rounds, 1.2 s reload
    engine.Step(1 / 60.f);
    Weapon* pistol = manager->current();
    ASSERT_EQ(pistol, At(2));
    const Vec3 o(0), f(0, 0, 1);
    EXPECT_TRUE(pistol->TryFire(o, f));
    EXPECT_FALSE(pistol->TryFire(o, f));  // same instant
    // Three shots a second means 0.333 s between them: 0.30 s is too soon, and 0.35 s is enough.
    engine.Advance(0.30f);
    EXPECT_FALSE(pistol->TryFire(o, f));
    engine.Advance(0.05f);
    EXPECT_TRUE(pistol->TryFire(o, f));
    // Two shots are gone already, so these ten empty the magazine of twelve.
    for (int i = 0; i < 10; ++i) {
        engine.Advance(0.34f);
        EXPECT_TRUE(pistol->TryFire(o, f)) << i;
    }
    EXPECT_EQ(pistol->ammo, 0);
    EXPECT_TRUE(pistol->reloading());  // an empty magazine reloads by itself
    // 1.1 s is short of the 1.2 s reload and 1.25 s is past it. The twelve new rounds come out of
    // the reserve, 72 to 60.
    engine.Advance(1.1f);
    EXPECT_FALSE(pistol->TryFire(o, f));
    engine.Advance(0.15f);
    EXPECT_EQ(pistol->ammo, 12);
    EXPECT_EQ(pistol->reserve, 72 - 12);
    EXPECT_TRUE(pistol->TryFire(o, f));

    // Switching away drops a reload half done.
    pistol->StartReload();
    // The shot just fired left 11 of 12 rounds, so there was room for the reload that this switch
    // cuts off.
    manager->Equip(0);
    EXPECT_FALSE(pistol->reloading());
}

TEST_F(ManagerFixture, PelletsStayInsideTheSpreadConeAndRepeatWithTheSeed) {
    Weapon* shotgun = At(ShopGunSlot(1));
    // Same stats and seed as the shotgun, so both must give the same series of directions as long
    // as they are asked equally often.
    Weapon twin;
    twin.stats = shotgun->stats;
    twin.seed = shotgun->seed;
    // For a direction of length one, z is the cosine of its angle from straight ahead. At 6
    // degrees that is about 0.9945, and a smaller z would lie outside the cone.
    float cosMax = std::cos(shotgun->stats.spread * kDeg2Rad);
    for (int i = 0; i < 200; ++i) {
        Vec3 d = shotgun->PelletDirection({0, 0, 1});
        EXPECT_GE(d.z, cosMax - 1e-5f);
        EXPECT_EQ(d, twin.PelletDirection({0, 0, 1}));
    }
}

}  // namespace
