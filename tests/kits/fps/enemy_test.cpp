/*
 * Sets an armed enemy against the FPS player, lets simulated time pass and reads the enemy's shot
 * counters, its position and the player's health. A newly built enemy neither moves nor shoots
 * until its components are enabled, which Wake does, so each test arranges the scene first and
 * wakes it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics.h"
#include "kits/fps/fps_builder.h"

using namespace k9;
using namespace k9::kits;

namespace {

struct EnemyFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    FpsPlayerRig player;
    ArmedEnemyRig enemy;
    EnemyFixture() {
        AudioSystem::Get().SetBackend(nullptr);
        player = BuildFpsPlayer(scene, {.active = true});
        // Enough health for the player to outlast every hit, with the maximum raised to match.
        player.health->maxHealth = player.health->health = 10000;
        enemy = BuildArmedEnemy(scene, {.position = {0, 0, 30}, .yawDegrees = 0});  // facing away
        engine.Step(1 / 60.f);
    }
    void Wake() {
        // The pointers have different types, so the list has to name the base type; it could not
        // be deduced.
        for (Component* c : std::initializer_list<Component*>{enemy.ai, enemy.damage, enemy.attack, enemy.audio})
            c->SetEnabled(true);
    }
};

TEST_F(EnemyFixture, AsleepUntilWokenThenTurnsClosesInHoldsDistanceAndShoots) {
    Vec3 start = enemy.root->transform.position();
    engine.Advance(3.0f);
    EXPECT_EQ(enemy.root->transform.position(), start);
    EXPECT_EQ(enemy.attack->shotsFired(), 0);

    Wake();
    engine.Advance(12.0f);
    float dist = glm::length(enemy.root->transform.position() - player.root->transform.position());
    // Allows keepDistance + 0.2 to keepDistance + 0.8.
    EXPECT_NEAR(dist, enemy.ai->keepDistance + 0.5f, 0.3f);
    EXPECT_TRUE(enemy.ai->FacingTarget(2.0f));
    int fired = enemy.attack->shotsFired();
    EXPECT_GT(fired, 3);
    EXPECT_GT(enemy.attack->shotsLanded(), 0);
    EXPECT_LT(enemy.attack->shotsLanded(), fired);  // some miss
    // The loss must equal damage times shots landed, so the enemy's counter and the player's
    // health have to agree.
    EXPECT_FLOAT_EQ(player.health->health, 10000 - enemy.attack->damage * float(enemy.attack->shotsLanded()));
}

TEST_F(EnemyFixture, TheSameSeedMissesTheSameShots) {
    // Each run has its own engine and scene, so nothing carries over from the first to the second.
    auto run = [](unsigned seed) {
        Engine e;
        Scene& s = e.NewEmptyScene();
        FpsPlayerRig p = BuildFpsPlayer(s, {.active = true});
        p.health->maxHealth = p.health->health = 10000;
        ArmedEnemyRig en = BuildArmedEnemy(s, {.position = {0, 0, 8}, .seed = seed});
        for (Component* c : std::initializer_list<Component*>{en.ai, en.damage, en.attack, en.audio})
            c->SetEnabled(true);
        e.Advance(20.0f);
        return std::pair{en.attack->shotsFired(), en.attack->shotsLanded()};
    };
    EXPECT_EQ(run(3), run(3));
}

TEST_F(EnemyFixture, AWallBetweenThemStopsTheEnemyFiring) {
    GameObject* wall = scene.CreateObject("wall");
    // The wall stands at z = 3.85 to 4.15, from the ground to 3 high, between the player at 0 and
    // the enemy at 8.
    wall->transform.localPosition = {0, 1.5f, 4};
    wall->AddComponent<BoxCollider>()->size = {10, 3, 0.3f};
    enemy.root->transform.SetPosition({0, 0, 8});
    // Without this the enemy could walk to where the wall no longer covers the player.
    enemy.ai->moveSpeed = 0;
    Wake();
    engine.Advance(5.0f);
    EXPECT_EQ(enemy.attack->shotsFired(), 0);
    EXPECT_EQ(player.health->health, 10000);
}

}  // namespace
