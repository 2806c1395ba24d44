/*
 * Builds each of the fifteen levels with its shipped data and checks the scene against what the
 * missions, the dog and the traffic rely on. The helpers at the top work on plain geometry: they
 * gather tagged characters, test points against streets and solid boxes, and cut paths into points
 * a metre or so apart. The tests then look at which mission a level number picks, whether places
 * are solid and walkable where they should be, and whether the cast is complete. The last test
 * plays level 0 through to its win. A MissionFixture is made anew for each level, so nothing
 * carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "game/combat/mission_names.h"
#include "game/missions/armed_enemies.h"
#include "game/missions/drug_dealers.h"
#include "game/missions/mission.h"
#include "game/scenes/city.h"
#include "game/scenes/levels.h"
#include "game/scenes/places.h"
#include "game/world/traffic.h"
#include "kits/fps/enemy_ai.h"
#include "kits/spline/spline_follower.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using k9test::MissionFixture;

namespace {

// Looks at the direct children of the level root only; a character nested deeper would not be
// checked.
std::vector<GameObject*> Tagged(GameObject* root) {
    std::vector<GameObject*> out;
    for (int i = 0; i < root->childCount(); ++i)
        if (game::IsCharacterTag(root->GetChild(i)->tag)) out.push_back(root->GetChild(i));
    return out;
}

// Streets and the pavements along them: anywhere a person can stand.
bool OutdoorsAt(const Vec3& p) {
    // Half the street plus one pavement, measured from the middle line of the street.
    const float reach = game::city::kStreetWidth * 0.5f + game::city::kPavementWidth;
    auto nearLine = [&](float v) {
        // Streets lie on multiples of the pitch, so rounding finds the nearest one on either side
        // of zero. With a pitch of 100, v = 130 rounds to the line at 100 and is 30 away from it.
        float nearest = std::round(v / game::city::kStreetPitch) * game::city::kStreetPitch;
        return std::abs(v - nearest) <= reach;
    };
    // Streets run both ways, so being near a line on one axis is enough.
    return nearLine(p.x) || nearLine(p.z);
}

// The solid pieces of a place: whether a ground point lies in one (grown by `margin`).
struct Solids {
    // Borrowed pointers, valid only while the place they were gathered from is alive.
    std::vector<const BoxCollider*> boxes;
    explicit Solids(GameObject* place) {
        if (place)
            for (BoxCollider* b : place->GetComponentsInChildren<BoxCollider>(true)) boxes.push_back(b);
    }
    const BoxCollider* At(const Vec3& p, float margin) const {
        for (const BoxCollider* b : boxes) {
            const Transform& t = b->gameObject()->transform;
            // The point is moved to the box's own height first, so only the footprint decides and
            // a low or a tall box blocks alike. Working in local space takes care of rotated
            // boxes.
            const Vec3 local = t.InverseTransformPoint({p.x, t.position().y, p.z}) - b->center;
            // The margin is in world units but the comparison is in local ones: 0.2 on a box
            // scaled by 2 becomes 0.1. The lower bound of 0.01 keeps a zero scale from dividing by
            // zero.
            const Vec3 half = b->size * 0.5f + margin / std::max(0.01f, t.lossyScale().x);
            if (std::abs(local.x) < half.x && std::abs(local.z) < half.z) return b;
        }
        return nullptr;
    }
};

// Every point of a polyline, a metre apart.
std::vector<Vec3> Along(const std::vector<Vec3>& points, bool closed) {
    std::vector<Vec3> out;
    // An open path of n points has n - 1 segments. A closed one has n, and the modulo below joins
    // the last point back to the first.
    for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i) {
        const Vec3 a = points[i], b = points[(i + 1) % points.size()];
        // The length is cut to a whole number, so 3.7 m gives 3 steps of about 1.23 m. At least
        // one step is made, so two equal points still yield one. The end of a segment is left to
        // the start of the next.
        const int steps = std::max(1, int(glm::distance(a, b)));
        for (int k = 0; k < steps; ++k) out.push_back(glm::mix(a, b, float(k) / float(steps)));
    }
    return out;
}

}  // namespace

TEST(LevelContent, TheLevelNumberPicksTheMissionAndOneOutsideTheListPicksNone) {
    using game::missions::Kind;
    // -1 and 15 lie just outside the list of 0 to 14. The missions repeat after eight levels, so 0
    // and 8 share a kind, as do 6 and 14.
    const std::pair<int, Kind> cases[] = {{-1, Kind::None},  {0, Kind::FleeingKidnapper}, {6, Kind::Gang},
                                          {7, Kind::Wolves}, {8, Kind::FleeingKidnapper}, {14, Kind::Gang},
                                          {15, Kind::None}};
    for (auto [level, kind] : cases) {
        const game::missions::Mission& m = game::missions::ForLevel(level);
        EXPECT_EQ(m.kind(), kind) << level;
        EXPECT_EQ(m.secondRound(), kind != Kind::None && level >= 8) << level;
        if (kind == Kind::None) {
            // ForLevel returns a reference even for an unknown level, so that mission has to be
            // harmless to ask.
            EXPECT_EQ(m.HuntedTag(), nullptr);
            EXPECT_FALSE(m.WakesArmedEnemies());
            EXPECT_TRUE(m.Bot().winTargets.empty());
        }
    }
}

TEST(LevelContent, EveryPlaceIsWalkableOrSolidAsItLooksAndNobodyCrossesItsSolidParts) {
    const game::LevelTable table = game::LevelTable::Load();
    // The lanes do not depend on the level, so they are cut into points once for the whole loop.
    std::vector<std::vector<Vec3>> lanes;
    for (const auto& loop : game::world::CityTrafficLoops())
        lanes.push_back(Along(game::world::LaneOf(loop.corners), true));
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE(level);
        MissionFixture m(level);
        GameObject* place = game::places::Find(m.Root());
        // A level has a place in its scene exactly when the table names one; levels without one
        // skip the rest.
        ASSERT_EQ(place != nullptr, !table.levels[size_t(level)].place.empty());
        if (!place) continue;
        const Solids solids(place);
        // Without any boxes the checks below would pass without testing anything.
        ASSERT_FALSE(solids.boxes.empty());

        // People stand and walk clear of stalls, fountains, tables and walls.
        for (GameObject* g : Tagged(m.Root())) {
            EXPECT_FALSE(solids.At(g->transform.position(), 0.2f)) << g->name << " stands in the place's solid";
            if (auto* path = g->GetComponent<kits::SplineFollower>()) {
                for (const Vec3& p : Along(path->path->points(), false)) {
                    EXPECT_FALSE(solids.At(p, 0.2f)) << g->name << " walks through the place at " << p.x << "," << p.z;
                }
            }
        }
        // Traffic keeps to its lanes, which never run through a place.
        for (const auto& lane : lanes)
            for (const Vec3& p : lane) ASSERT_FALSE(solids.At(p, 1.0f)) << "traffic at " << p.x << "," << p.z;

        // The dog's mesh has the solid parts cut out and the open ground of a square or park on it.
        const auto& mesh = NavSystem::Get().navMesh();
        ASSERT_TRUE(mesh);
        Vec3 out;
        for (const BoxCollider* b : solids.boxes) {
            // Only x and z of the centre are used below. The query is made at 0.2 above the
            // ground, since the centre of a tall solid may be far above the mesh.
            const Vec3 c = b->gameObject()->transform.TransformPoint(b->center);
            // The nearest point on the mesh may be a polygon's edge beside the solid, never under it.
            const bool onMesh = mesh->SamplePosition({c.x, 0.2f, c.z}, out, {0.05f, 1, 0.05f}) &&
                                glm::distance(Vec2(out.x, out.z), Vec2(c.x, c.z)) < 0.2f;
            EXPECT_FALSE(onMesh) << b->gameObject()->parent()->parent()->name << " solid at " << c.x << "," << c.z
                                 << " is walkable";
        }
        if (game::places::OnOpenBlock(game::places::FromName(table.levels[size_t(level)].place))) {
            // Just inside the gate or past the hedge, reached from the checkpoint.
            const Vec3 inside = place->transform.TransformPoint({2, 0.2f, 2});
            auto path = mesh->FindPath(m.Checkpoint()->transform.position(), inside);
            // Has to stop the test, because back() on an empty path is undefined.
            ASSERT_FALSE(path.empty());
            // A path that merely exists is not enough; its last point must lie within one unit of
            // the goal.
            EXPECT_LT(glm::distance(path.back(), inside), 1.0f) << "the square's ground is walkable";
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
            // Wolves carry a box and people a capsule. The casts give both branches of the
            // conditional the same type.
            Collider* body = wolf ? static_cast<Collider*>(g->GetComponent<BoxCollider>())
                                  : static_cast<Collider*>(g->GetComponent<CapsuleCollider>());
            ASSERT_TRUE(body);
            EXPECT_TRUE(body->enabled());
            // Guards the GetChild(0) below, which takes the first child to be the death effect.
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
        // The second round repeats the first, hence the remainder: 8 hunts as 0 does, 9 as 1, 11
        // as 3 and 13 as 5.
        const bool huntsKidnapper = level % 8 == 0 || level % 8 == 1 || level % 8 == 3 || level % 8 == 5;
        const bool huntsBomber = level % 8 == 4;
        // EXPECT_STREQ treats two null pointers as equal, so levels that hunt nobody pass through
        // the same line.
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
        // Each comparison adds 1 when the child has an EnemyAI and 0 otherwise.
        for (int i = 0; i < root->childCount(); ++i)
            armed += root->GetChild(i)->GetComponent<kits::EnemyAI>() != nullptr;
        // Levels 2 and 10 expect two armed men, 6 and 14 three, and the others none.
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
    // Compared exactly, because he must not have moved at all in the three seconds.
    EXPECT_EQ(kidnapper->transform.position(), before) << "he waits for the bike";

    m.RideToCheckpoint();
    // The officer on foot becoming active is the sign that the arrival was noticed.
    ASSERT_TRUE(m.ui().stickman->activeSelf());
    EXPECT_TRUE(kidnapper->GetComponent<Animator>()->GetBool("run"));
    m.Advance(1.0f);
    EXPECT_GT(glm::length(kidnapper->transform.position() - before), 2.0f) << "he flees once the bike is there";

    m.Advance(0.5f);
    ASSERT_TRUE(m.FireAt(kidnapper));
    EXPECT_TRUE(MissionFixture::Dead(kidnapper));
    EXPECT_TRUE(m.Won());
    // Taken after the hit, so the comparison below shows whether his flight really ended with his
    // death.
    const Vec3 fallen = kidnapper->transform.position();
    // The success dialog has to be open a little over two seconds after the win.
    m.Advance(2.05f);
    EXPECT_TRUE(m.ui().dia_success->activeSelf());
    EXPECT_EQ(kidnapper->transform.position(), fallen) << "he stays where he fell";
}
