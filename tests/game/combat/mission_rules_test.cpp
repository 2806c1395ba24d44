// The shot rules inside the real levels: the hostage and the officers, the
// armed enemies' flesh hits, and the player's own death.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "game/combat/mission_names.h"
#include "game/missions/armed_enemies.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/player_health.h"
#include "kits/fps/screen_fade.h"
#include "kits/spline/spline_follower.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using k9test::MissionFixture;

namespace {

// Flesh hits on one body part until the enemy's hit points run out.
void ShootDown(MissionFixture& m, GameObject* enemy, const char* part = "Torso") {
    GameObject* torso = enemy->FindChild(part);
    ASSERT_TRUE(torso) << part;
    auto* damage = enemy->GetComponent<kits::CharacterDamage>();
    for (int i = 0; i < 50 && damage->hitPoints > 0; ++i) m.Hit(torso);
    ASSERT_LE(damage->hitPoints, 0);
}

}  // namespace

TEST(HostageRules, ShootingTheHostageLetsThePoliceFinishTheKidnapperAndFails) {
    for (int level : {1, 9}) {
        SCOPED_TRACE(level);
        MissionFixture m(level);
        m.StartPlay();
        m.RideToCheckpoint();
        GameObject* hostage = m.Named("Hostage");
        GameObject* kidnapper = m.Named("Kidnapper");
        AudioSource* gunfire = m.Root()->GetComponent<AudioSource>();
        // The levels are numbered from zero in the code and from one in the object names, so index
        // 1 is Level (2) and index 9 is Level (10).
        ASSERT_EQ(m.Root()->name, level == 1 ? "Level (2)" : "Level (10)");

        LogCapture log;
        m.Hit(hostage);
        EXPECT_TRUE(log.Contains("Innocent Gone..."));
        EXPECT_TRUE(MissionFixture::Dead(hostage));
        // The two advances stop at 1.2 s and 1.26 s, on either side of the officers' 1.25 s delay.
        // Until then the hostage's death alone decides nothing.
        m.Advance(1.2f);
        EXPECT_FALSE(m.Decided());
        EXPECT_FALSE(MissionFixture::Dead(kidnapper));

        m.Advance(0.06f);
        EXPECT_TRUE(MissionFixture::Dead(kidnapper)) << "the officers shoot him 1.25 s later";
        EXPECT_TRUE(kidnapper->GetComponent<Animator>()->GetBool("die"));
        // With his collider off, the body no longer stops shots.
        EXPECT_FALSE(kidnapper->GetComponent<CapsuleCollider>()->enabled());
        EXPECT_TRUE(kidnapper->GetChild(0)->activeSelf());
        EXPECT_TRUE(kidnapper->GetComponent<AudioSource>()->enabled());
        EXPECT_TRUE(gunfire->isPlaying());
        EXPECT_TRUE(m.Lost());
    }
}

TEST(HostageRules, TheKidnapperShotInTheOfficersDelayLeavesTheLevelOpen) {
    MissionFixture m(1);
    m.StartPlay();
    m.RideToCheckpoint();
    m.Hit(m.Named("Hostage"));
    // Half a second is well inside the 1.25 s delay, so the player gets to the kidnapper before
    // the officers do.
    m.Advance(0.5f);
    m.Hit(m.Named("Kidnapper"));
    EXPECT_TRUE(MissionFixture::Dead(m.Named("Kidnapper")));
    // By now 3.5 s have passed since the hostage was hit, so the officers' moment has come and
    // gone. With the kidnapper already dead it brings neither gunfire nor a failure, and his death
    // does not win a level whose hostage is dead.
    m.Advance(3.0f);
    EXPECT_FALSE(m.Decided()) << "neither won nor lost; the pause menu is the way out";
    EXPECT_FALSE(m.Root()->GetComponent<AudioSource>()->isPlaying());
}

TEST(HostageRules, ShootingTheKidnapperFreesTheHostageAndWins) {
    MissionFixture m(9);
    m.StartPlay();
    m.RideToCheckpoint();
    GameObject* hostage = m.Named("Hostage");
    const Vec3 at = hostage->transform.position();
    ASSERT_TRUE(m.FireAt(m.Named("Kidnapper"), 1.75f)) << "a head shot over the hostage's shoulder";
    EXPECT_TRUE(MissionFixture::Dead(m.Named("Kidnapper")));
    EXPECT_FALSE(MissionFixture::Dead(hostage));
    EXPECT_TRUE(m.Won());
    m.Advance(1.0f);
    EXPECT_GT(glm::length(hostage->transform.position() - at), 1.5f) << "she walks away";
    EXPECT_TRUE(hostage->GetComponent<Animator>()->GetBool("run"));

    MissionFixture again(1);
    again.StartPlay();
    again.RideToCheckpoint();
    again.Hit(again.Named("Officer 1"));
    EXPECT_TRUE(again.Lost()) << "an officer shot fails at once";
}

TEST(FleshRule, TheArmedLevelsAreWonWhenTheCountedEnemiesAreDown) {
    struct Case {
        int level;
        int counted;
    };
    for (Case c : {Case{2, 2}, Case{10, 2}, Case{6, 3}, Case{14, 3}}) {
        SCOPED_TRACE(c.level);
        MissionFixture m(c.level);
        m.StartPlay();
        m.RideToCheckpoint();
        auto& enemies = game::Level3::instance->enemies;
        // The list may hold more enemies than the win needs, so only the first counted ones are
        // shot.
        ASSERT_GE(int(enemies.size()), c.counted);
        // Each enemy is brought down through another of the body's colliders.
        const char* parts[] = {"Head", "Torso", "Legs"};
        for (int i = 0; i < c.counted; ++i) {
            // Checked before each enemy goes down, so the win has to come with the last counted
            // one and not earlier.
            EXPECT_FALSE(m.Decided()) << i << " of " << c.counted << " down";
            // The start of the rotation depends on the level: level 2 gives Legs then Head, level
            // 10 Torso then Legs, level 6 Head, Torso, Legs, and level 14 Legs, Head, Torso.
            ShootDown(m, enemies[size_t(i)].get(), parts[(i + c.level) % 3]);
            EXPECT_TRUE(MissionFixture::Dead(enemies[size_t(i)].get()));
        }
        EXPECT_TRUE(m.Won());
        // The bystanders cheer in levels 2 and 10 only. In 6 and 14 the same win must leave them
        // as they were.
        const bool cheer = c.level == 2 || c.level == 10;
        for (GameObject* civilian : GameObject::FindGameObjectsWithTag(game::kTagInnocent))
            EXPECT_EQ(civilian->GetComponent<Animator>()->GetBool("cheer"), cheer) << civilian->name;
    }
}

TEST(FleshRule, ACivilianShotAmongTheRobbersFails) {
    MissionFixture m(10);
    m.StartPlay();
    m.RideToCheckpoint();
    // No enemy has been shot yet, so this one hit is the whole reason for the loss.
    m.Hit(m.Named("Civilian 2"));
    EXPECT_TRUE(m.Lost());
}

TEST(PlayerDeath, FailsWhenTheFadeEndsAndHidesTheOverlayASecondLater) {
    MissionFixture m(6);
    m.StartPlay();
    m.RideToCheckpoint();
    auto* health = m.ui().stickman->GetComponent<kits::PlayerHealth>();
    kits::ScreenFade* fade = health->fade.get();
    LogCapture log;
    health->ApplyDamage(1000);
    ASSERT_TRUE(fade->running());
    double fadeStart = Time::time;
    // The outcome is checked before every step, so the failure may appear only in the frame that
    // ends the fade, never while it is still running.
    while (fade->running()) {
        EXPECT_FALSE(m.Decided());
        m.Step();
    }
    EXPECT_NEAR(Time::time - fadeStart, 1.2, 1e-4) << "at the first frame the fade has run 1.2 s";
    EXPECT_TRUE(log.Contains("Player died here..."));
    EXPECT_TRUE(m.Lost());
    EXPECT_TRUE(fade->overlay->activeSelf());
    // The overlay is looked at 0.95 s and 1.05 s after the fade has ended, on either side of the
    // one second it stays up.
    m.Advance(0.95f);
    EXPECT_TRUE(fade->overlay->activeSelf());
    m.Advance(0.1f);
    EXPECT_FALSE(fade->overlay->activeSelf());
}
