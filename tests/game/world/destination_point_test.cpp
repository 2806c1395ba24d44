/*
 * Checks the moment the bike reaches the checkpoint and play changes to fighting on foot. Visitors
 * are first passed to the trigger by hand, and then the fixture rides the bike there; the shared
 * UI object shows which controls and characters are active afterwards. The same ride is repeated
 * in a new fixture for levels 0 to 14 to see where armed enemies wake. Play has to be started
 * before the ride in each case.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/missions/armed_enemies.h"
#include "game/world/destination_point.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/enemy_ai.h"
#include "kits/fps/enemy_attack.h"
#include "kits/minimap/minimap.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using k9test::MissionFixture;

TEST(DestinationPoint, OnlyTheBikeSwitchesToFightingOnFoot) {
    MissionFixture m(0);
    m.StartPlay();
    GameObject* cp = m.Checkpoint();
    auto* point = cp->GetComponent<game::DestinationPoint>();
    // Each visitor has a collider like the bike, so having one must not be enough to make the
    // switch. The callback is called directly, without relying on physics to detect contact.
    for (const char* name : {"DalmatianLP", "FPS Player", "Parked car 3", "collider_02"}) {
        GameObject* visitor = m.Root()->CreateChild(name);
        point->OnTriggerEnter(visitor->AddComponent<BoxCollider>());
        EXPECT_TRUE(cp->activeSelf()) << name;
        EXPECT_TRUE(m.ui().bicycle->activeSelf()) << name;
        EXPECT_FALSE(m.ui().stickman->activeSelf()) << name;
    }

    // The same checkpoint is used after four refused visitors, which shows that they did not use
    // it up.
    m.RideToCheckpoint();
    game::UIScript& ui = m.ui();
    EXPECT_FALSE(cp->activeSelf()) << "it fires once";
    for (auto* gone : {&ui.controls_bmx, &ui.cs, &ui.gs, &ui.bicycle}) EXPECT_FALSE((*gone)->activeSelf());
    EXPECT_TRUE(ui.controls_shooter->activeSelf());
    ASSERT_TRUE(ui.stickman->activeSelf());
    EXPECT_LT(glm::length(ui.stickman->transform.position() - cp->transform.position()), 0.3f);
    // A dot product above 0.99 allows the two forward directions to differ by about 8 degrees.
    EXPECT_GT(glm::dot(ui.stickman->transform.forward(), cp->transform.forward()), 0.99f);

    GameObject* map = ui.minimap.get();
    EXPECT_TRUE(map->activeSelf());
    // The map has to follow the figure on foot now, since the bike it could follow before is
    // inactive.
    EXPECT_EQ(map->GetComponent<kits::Minimap>()->player.get(), ui.stickman.get());
    for (GameObject* g : {map->GetChild(0), map->GetChild(1), map->GetChild(0)->GetChild(1)})
        EXPECT_TRUE(g->GetComponent<Image>()->enabled()) << g->name;
}

TEST(DestinationPoint, WakesTheArmedEnemiesOnlyInTheirLevels) {
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE(level);
        // These are the levels with level % 4 == 2. The list is written out so the mission table
        // is checked against something independent of it.
        const bool armed = level == 2 || level == 6 || level == 10 || level == 14;
        EXPECT_EQ(game::missions::ForLevel(level).WakesArmedEnemies(), armed);
        MissionFixture m(level);
        m.StartPlay();
        m.RideToCheckpoint();
        ASSERT_FALSE(m.Checkpoint()->activeSelf());
        int awake = 0, enemies = 0;
        ForEachLiveObject([&](GameObject* g) {
            if (auto* ai = g->GetComponent<kits::EnemyAI>()) {
                ++enemies;
                // An enemy counts as awake only with all four components enabled and its object
                // active in the hierarchy, so a half-woken or hidden one is left out.
                const bool on = ai->enabled() && g->GetComponent<kits::CharacterDamage>()->enabled() &&
                                g->GetComponent<kits::EnemyAttack>()->enabled() &&
                                g->GetComponent<AudioSource>()->enabled();
                awake += on && g->activeInHierarchy();
            }
            return false;
        });
        if (armed) {
            // The enemy list is read only in this branch, after the ride.
            EXPECT_EQ(awake, int(game::Level3::instance->enemies.size()))
                << "every enemy of the list, not only the counted";
            // Levels 6 and 14 leave remainder 6 and need at least three enemies awake; 2 and 10
            // need at least two.
            EXPECT_GE(awake, level % 8 == 6 ? 3 : 2);
        } else {
            EXPECT_EQ(awake, 0);
        }
        EXPECT_GE(enemies, awake);
    }
}
