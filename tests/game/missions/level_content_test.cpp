#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "game/combat/mission_names.h"
#include "game/missions/armed_enemies.h"
#include "game/missions/drug_dealers.h"
#include "game/missions/mission.h"
#include "game/scenes/city.h"
#include "game/scenes/levels.h"
#include "kits/fps/enemy_ai.h"
#include "kits/spline/spline_follower.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using k9test::MissionFixture;

namespace {

std::vector<GameObject*> Tagged(GameObject* root) {
    std::vector<GameObject*> out;
    for (int i = 0; i < root->childCount(); ++i)
        if (game::IsCharacterTag(root->GetChild(i)->tag)) out.push_back(root->GetChild(i));
    return out;
}

// Streets and the pavements along them: anywhere a person can stand.
bool OutdoorsAt(const Vec3& p) {
    const float reach = game::city::kStreetWidth * 0.5f + game::city::kPavementWidth;
    auto nearLine = [&](float v) {
        float nearest = std::round(v / game::city::kStreetPitch) * game::city::kStreetPitch;
        return std::abs(v - nearest) <= reach;
    };
    return nearLine(p.x) || nearLine(p.z);
}

}  // namespace

TEST(LevelContent, TheLevelNumberPicksTheMissionAndOneOutsideTheListPicksNone) {
    using game::missions::Kind;
    const std::pair<int, Kind> cases[] = {{-1, Kind::None},  {0, Kind::FleeingKidnapper}, {6, Kind::Gang},
                                          {7, Kind::Wolves}, {8, Kind::FleeingKidnapper}, {14, Kind::Gang},
                                          {15, Kind::None}};
    for (auto [level, kind] : cases) {
        const game::missions::Mission& m = game::missions::ForLevel(level);
        EXPECT_EQ(m.kind(), kind) << level;
        EXPECT_EQ(m.secondRound(), kind != Kind::None && level >= 8) << level;
        if (kind == Kind::None) {
            EXPECT_EQ(m.HuntedTag(), nullptr);
            EXPECT_FALSE(m.WakesArmedEnemies());
            EXPECT_TRUE(m.Bot().winTargets.empty());
        }
    }
}

TEST(LevelContent, EveryLevelCarriesItsCastAsTheRulesAndTheDogExpect) {
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE(level);
        MissionFixture m(level);
        GameObject* root = m.Root();
        ASSERT_TRUE(root->activeSelf());
        ASSERT_TRUE(m.Checkpoint());

        for (GameObject* g : Tagged(root)) {
            SCOPED_TRACE(g->name);
            const bool wolf = g->tag == game::kTagWolves;
            EXPECT_TRUE(g->GetComponent<Animator>());
            EXPECT_TRUE(g->GetComponent<game::PersonState>());
            Collider* body = wolf ? static_cast<Collider*>(g->GetComponent<BoxCollider>())
                                  : static_cast<Collider*>(g->GetComponent<CapsuleCollider>());
            ASSERT_TRUE(body);
            EXPECT_TRUE(body->enabled());
            ASSERT_GE(g->childCount(), 1);
            EXPECT_FALSE(g->GetChild(0)->activeSelf()) << "the death effect waits for the death";
            ASSERT_TRUE(g->GetComponent<AudioSource>());
            EXPECT_TRUE(OutdoorsAt(g->transform.position())) << "nobody stands inside a building";
            if (auto* path = g->GetComponent<kits::SplineFollower>()) {
                for (const Vec3& p : path->path->points()) EXPECT_TRUE(OutdoorsAt(p)) << "walkers keep to the streets";
            }
        }

        // What the dog hunts after the checkpoint.
        const char* hunted = game::missions::ForLevel(level).HuntedTag();
        const bool huntsKidnapper = level % 8 == 0 || level % 8 == 1 || level % 8 == 3 || level % 8 == 5;
        const bool huntsBomber = level % 8 == 4;
        EXPECT_STREQ(hunted, huntsKidnapper ? game::kTagKidnapper : huntsBomber ? game::kTagBomber : nullptr);
        if (hunted) {
            EXPECT_TRUE(GameObject::FindWithTag(hunted));
        }
        // The hostage levels hold one hostage and one kidnapper, whom the rules find by tag.
        if (level == 1 || level == 9) {
            EXPECT_EQ(GameObject::FindGameObjectsWithTag(game::kTagInnocent).size(), 1u);
            EXPECT_EQ(GameObject::FindGameObjectsWithTag(game::kTagKidnapper).size(), 1u);
            EXPECT_GE(GameObject::FindGameObjectsWithTag(game::kTagPolice).size(), 3u);
            EXPECT_TRUE(root->GetComponent<AudioSource>()) << "the officers' gunfire";
        }
        GameObject* shooting = m.Named("ShootingTrigger");
        EXPECT_EQ(shooting != nullptr, level == 5 || level == 13);
        if (shooting) {
            EXPECT_FALSE(shooting->GetComponent<game::MassShooting>()->enabled());
        }
        EXPECT_EQ(m.Named("DrugDealers") != nullptr, level == 5 || level == 7 || level == 13);
        // A careless shot can cost the level wherever the rules say so.
        const bool innocentsCount = level == 2 || level == 10 || level == 7 || level == 5 || level == 13;
        if (innocentsCount) {
            EXPECT_GE(GameObject::FindGameObjectsWithTag(game::kTagInnocent).size(), 3u);
        }
        if (level == 5 || level == 13) {
            EXPECT_GE(GameObject::FindGameObjectsWithTag(game::kTagWrongGuy).size(), 3u);
        }
        if (level == 7) {
            EXPECT_GE(GameObject::FindGameObjectsWithTag(game::kTagWolves).size(), 3u);
        }
        // As many armed men as the win counts: two robbers, three gangsters, both rounds.
        int armed = 0;
        for (int i = 0; i < root->childCount(); ++i)
            armed += root->GetChild(i)->GetComponent<kits::EnemyAI>() != nullptr;
        const int counted = level % 8 == 2 ? 2 : level % 8 == 6 ? 3 : 0;
        EXPECT_EQ(armed, counted);
        if (counted) {
            ASSERT_TRUE(root->GetComponentInChildren<game::Level3>(true));
            EXPECT_EQ(int(root->GetComponentInChildren<game::Level3>(true)->enemies.size()), counted);
        }
    }
}

TEST(LevelContent, LevelZeroIsWonByRidingToTheCheckpointAndShootingTheKidnapper) {
    MissionFixture m(0);
    m.StartPlay();
    GameObject* kidnapper = m.Named("Kidnapper");
    const Vec3 before = kidnapper->transform.position();
    m.Advance(3);
    EXPECT_EQ(kidnapper->transform.position(), before) << "he waits for the bike";

    m.RideToCheckpoint();
    ASSERT_TRUE(m.ui().stickman->activeSelf());
    EXPECT_TRUE(kidnapper->GetComponent<Animator>()->GetBool("run"));
    m.Advance(1.0f);
    EXPECT_GT(glm::length(kidnapper->transform.position() - before), 2.0f) << "he flees once the bike is there";

    m.Advance(0.5f);
    ASSERT_TRUE(m.FireAt(kidnapper));
    EXPECT_TRUE(MissionFixture::Dead(kidnapper));
    EXPECT_TRUE(m.Won());
    const Vec3 fallen = kidnapper->transform.position();
    m.Advance(2.05f);
    EXPECT_TRUE(m.ui().dia_success->activeSelf());
    EXPECT_EQ(kidnapper->transform.position(), fallen) << "he stays where he fell";
}
