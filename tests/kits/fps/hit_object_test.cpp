/*
 * Checks what a shot does to the thing it strikes: damage, the call to the hit hook, impact
 * effects and bullet marks. Shots either go through TryFire, which casts into the scene, or
 * straight into HitObject with a hit made by hand. The hook notes each call in hookCalls and
 * returns hookAnswer, which a test can change to play the part of the game's rules. Effects are
 * counted by object name, so leftovers from an earlier shot in the same test count too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "kits/fps/destructible_prop.h"
#include "kits/fps/fps_builder.h"
#include "kits/fps/impact_effects.h"
#include "tests/kits/fps/test_guns.h"

using namespace k9;
using namespace k9::kits;

namespace {

// Objects already marked for destruction are left out, though they may still be live. The callback
// returns false each time so that the walk goes on to the next object.
int CountNamed(const char* name) {
    int n = 0;
    ForEachLiveObject([&](GameObject* g) {
        if (g->name == name && !g->destroyRequested()) ++n;
        return false;
    });
    return n;
}

// The player at the origin looking down +z, with an enemy 6 m ahead.
struct ShotFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    FpsPlayerRig player;
    ArmedEnemyRig enemy;
    // Holds the enemy's hit points as they were when the hook ran, which is how a test can tell
    // that damage came first.
    struct Seen {
        std::string struck;
        float enemyHitPoints;
    };
    std::vector<Seen> hookCalls;
    HitResult hookAnswer = HitResult::Continue;

    ShotFixture() {
        AudioSystem::Get().SetBackend(nullptr);
        player = BuildFpsPlayer(scene, {.active = true, .shopGuns = k9test::TestGuns()});
        enemy = BuildArmedEnemy(scene, {.position = {0, 0, 6}});
        // Set before the first step, when the manager picks its starting slot, so the tests begin
        // with shop gun 0, the pistol, whatever gun is stored.
        player.weapons->firstSlotFromSelectedGun = false;
        player.weapons->firstSlot = ShopGunSlot(0);
        player.weapons->SetHitHook([this](Weapon&, const RaycastHit& hit, const Vec3&) {
            hookCalls.push_back({hit.gameObject->name, enemy.damage->hitPoints});
            return hookAnswer;
        });
        engine.Step(1 / 60.f);
    }
    Weapon& Gun() { return *player.weapons->current(); }
    // A failed ASSERT leaves only this function; the calling test runs on with the old gun.
    void Equip(int shopGun) { ASSERT_TRUE(player.weapons->Equip(ShopGunSlot(shopGun))); }
    void WakeEnemy() {
        for (Component* c : std::initializer_list<Component*>{enemy.ai, enemy.damage, enemy.attack, enemy.audio})
            c->SetEnabled(true);
    }
    // Aim at a height above the ground straight ahead and fire one shot.
    bool FireAt(float height, Vec3 from = Vec3(0, 0, 0)) {
        // Tests add or move colliders and fire without stepping the engine, so physics has to take
        // in the new positions first.
        Physics::SyncTransforms();
        Vec3 origin = from + Vec3(0, height, 0);
        // A single bullet flies exactly straight, so the height alone decides what it strikes.
        // Guns with several pellets keep their spread.
        Gun().stats.spread = Gun().stats.pellets > 1 ? Gun().stats.spread : 0;
        return Gun().TryFire(origin, {0, 0, 1});
    }
    // Fills in a hit without a cast. The normal faces back along +z shots, and the point is the
    // object's own position, not one on its surface.
    RaycastHit HitOn(GameObject* g) {
        RaycastHit h;
        h.gameObject = g;
        h.collider = g->GetComponent<Collider>();
        h.transform = &g->transform;
        h.point = g->transform.position();
        h.normal = {0, 0, -1};
        return h;
    }
};

TEST_F(ShotFixture, HookRunsAfterTheDamageAndNeverForTheSecondCast) {
    WakeEnemy();
    GameObject* torso = enemy.bodyParts[1];
    float before = enemy.damage->hitPoints;
    // The last argument marks the second cast: false here, true in the call below.
    Gun().HitObject(HitOn(torso), {0, 0, 1}, false);
    ASSERT_EQ(hookCalls.size(), 1u);
    EXPECT_EQ(hookCalls[0].struck, "Torso");
    EXPECT_FLOAT_EQ(hookCalls[0].enemyHitPoints, before - Gun().stats.damage);  // damage first, then the rules

    Gun().HitObject(HitOn(torso), {0, 0, 1}, true);
    EXPECT_EQ(hookCalls.size(), 1u);
    EXPECT_FLOAT_EQ(enemy.damage->hitPoints, before - 2 * Gun().stats.damage);  // a second cast still hurts
    EXPECT_EQ(Gun().fleshImpactsDrawn, 1);                                      // but draws nothing
}

TEST_F(ShotFixture, ShotsCastARayThenASecondCastThroughTheSameRoutine) {
    GameObject* crate = scene.CreateObject("crate");
    crate->transform.localPosition = {0, 1, 3};
    crate->AddComponent<BoxCollider>();
    auto* prop = crate->AddComponent<DestructibleProp>();
    // More than the shot can take: two casts of 25 leave 50, so the crate survives to be checked.
    prop->hitPoints = 100;
    ASSERT_TRUE(FireAt(1));
    EXPECT_EQ(hookCalls.size(), 1u);                                 // first cast only
    EXPECT_FLOAT_EQ(prop->hitPoints, 100 - 2 * Gun().stats.damage);  // both casts struck and damaged
    EXPECT_EQ(CountNamed(kImpactName), 1);
    EXPECT_EQ(CountNamed(kBulletMarkName), 1);
}

TEST_F(ShotFixture, EnemiesTakeDamageOnlyWhileTheirAiIsEnabledAndTheHeadTakesMore) {
    // With these rigs 1.15 is torso height and 1.65 is head height.
    ASSERT_TRUE(FireAt(1.15f));  // torso, enemy still asleep
    EXPECT_FLOAT_EQ(enemy.damage->hitPoints, 100);
    EXPECT_EQ(hookCalls.size(), 1u);  // the rules still hear about it

    WakeEnemy();
    enemy.damage->hitPoints = 1000;  // room for a head shot without dying of it
    // The pistol fires three times a second, so 0.4 s is longer than the 0.33 s between shots.
    engine.Advance(0.4f);
    ASSERT_TRUE(FireAt(1.15f));
    float torsoLoss = 1000 - enemy.damage->hitPoints;
    EXPECT_GT(torsoLoss, 0.0f);
    engine.Advance(0.4f);
    float before = enemy.damage->hitPoints;
    ASSERT_TRUE(FireAt(1.65f));
    // The head has to cost more than twice what the torso did with the same gun.
    EXPECT_GT(before - enemy.damage->hitPoints, torsoLoss * 2);

    // Down to zero: dead once, AI and attack switched off, further hits change nothing.
    for (int i = 0; i < 10 && !enemy.damage->dead(); ++i) {
        engine.Advance(0.4f);
        FireAt(1.65f);
    }
    ASSERT_TRUE(enemy.damage->dead());
    EXPECT_LE(enemy.damage->hitPoints, 0.0f);
    EXPECT_FALSE(enemy.ai->enabled());
    EXPECT_FALSE(enemy.attack->enabled());
}

TEST_F(ShotFixture, FleshImpactsAreCappedAtThreePerShot) {
    GameObject* wall = scene.CreateObject("flesh wall");
    wall->tag = "Flesh";
    wall->layer = layers::kCharacters;
    wall->transform.localPosition = {0, 1, 2};
    // A spread of 6 degrees strays about 0.2 by the time it reaches the wall, so all eight pellets
    // strike it.
    wall->AddComponent<BoxCollider>()->size = {6, 6, 0.5f};
    Equip(1);  // eight pellets, all into the wall
    ASSERT_TRUE(FireAt(1));
    EXPECT_EQ(hookCalls.size(), size_t(Gun().stats.pellets));
    // All eight strikes are counted although only three are drawn; the cap limits the effects, not
    // the hits or the hook calls.
    EXPECT_EQ(Gun().fleshStrikesThisShot(), Gun().stats.pellets);
    EXPECT_EQ(Gun().fleshImpactsDrawn, 3);
    EXPECT_EQ(CountNamed(kFleshImpactName), 3);
    EXPECT_EQ(CountNamed(kBulletMarkName), 0);
    engine.Advance(1.0f);
    ASSERT_TRUE(FireAt(1));
    // The number drawn is a running total, 3 + 3, while the strikes that the cap goes by start
    // from zero with each shot.
    EXPECT_EQ(Gun().fleshImpactsDrawn, 6);  // the count starts again with every shot
}

TEST_F(ShotFixture, ImpactsWithoutMarksOnTriggersAndNothingWhenTheRulesHandledIt) {
    GameObject* zone = scene.CreateObject("zone");
    zone->transform.localPosition = {0, 1, 3};
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    ASSERT_TRUE(FireAt(1));
    EXPECT_EQ(CountNamed(kImpactName), 1);
    EXPECT_EQ(CountNamed(kBulletMarkName), 0);

    hookAnswer = HitResult::Handled;  // a tagged character the rules killed
    engine.Advance(0.4f);
    ASSERT_TRUE(FireAt(1));
    // Still the one from the first shot: a hit that the hook answers with Handled draws no impact.
    EXPECT_EQ(Gun().impactsDrawn, 1);
    engine.Advance(kImpactLifetime + 0.1f);
    EXPECT_EQ(CountNamed(kImpactName), 0);  // effects clean themselves up
}

}  // namespace
