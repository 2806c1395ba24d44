/*
 * Checks that dogs can get from start to checkpoint through the built city, first on the
 * navigation mesh alone and then in running levels. Paths are asked of the mesh and sampled along
 * their legs against buildings and solid places; the last test lets the AI run in traffic with a
 * marker following it. The mesh is cached by its input, and running levels reach theirs through
 * the shared NavSystem. The tests use both the built-in level table and the one loaded from the
 * assets, so a change to either can break them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "game/level/level_table.h"
#include "game/level/ui_script.h"
#include "game/scenes/city.h"
#include "game/scenes/places.h"
#include "game/world/animal_ai.h"
#include "game/world/city_nav_mesh.h"
#include "game/world/fountain.h"
#include "game/world/gameplay_world.h"
#include "game/world/liquid_anim.h"
#include "game/world/traffic.h"
#include "game/world/traffic_trigger.h"
#include "tests/game/level/gameplay_fixture.h"

using namespace k9;

namespace {

TEST(CityNavMeshTest, EveryLevelsDogCanRunFromItsStartToItsCheckpointAroundTheBuildings) {
    Engine engine;
    Scene scene("Build");
    GameObject* city = scene.CreateObject("Environment_Template");
    game::city::Build(city, game::city::Palette::Make());
    auto mesh = NavMesh::GetOrBuild(game::world::CityNavMeshInput(*city));
    ASSERT_TRUE(mesh);
    // Pointers are compared, so an equal mesh built a second time would fail.
    EXPECT_EQ(NavMesh::GetOrBuild(game::world::CityNavMeshInput(*city)), mesh);  // a restart finds it

    Vec3 out;
    // The last argument limits how far the search may reach: 1 m around this point must hold no
    // walkable ground, or the building was not cut out of the mesh.
    EXPECT_FALSE(mesh->SamplePosition({-67.5f, 0.2f, -67.5f}, out, {1, 1, 1})) << "inside a building";
    EXPECT_TRUE(mesh->SamplePosition({-75, 0.2f, -57}, out, {1, 1, 1})) << "on a pavement";
    const game::LevelTable table = game::LevelTable::BuiltIn();
    for (size_t i = 0; i < table.levels.size(); ++i) {
        const auto& e = table.levels[i];
        auto path = mesh->FindPath(e.dogStart.position, e.checkpoint.position);
        ASSERT_FALSE(path.empty()) << "level " << i;
        // A path that stopped short would not be empty either, so its end is compared with the
        // checkpoint.
        EXPECT_LT(glm::distance(path.back(), e.checkpoint.position), 1.0f) << "level " << i;
        for (size_t k = 1; k < path.size(); ++k) {
            // Every leg stays off the lots' buildings: sample its middle.
            Vec3 mid = (path[k - 1] + path[k]) * 0.5f;
            EXPECT_TRUE(mesh->SamplePosition(mid, out, {0.5f, 1, 0.5f})) << "level " << i << " leg " << k;
        }
    }
}

// The gameplay scene with this folder's additions, as the game builds it.
// The gameplay scene builds its world itself.
k9test::GameplayOptions WithWorld(int level) {
    k9test::GameplayOptions o;
    o.level = level;
    return o;
}

TEST(GameplayWorldTest, TheSceneCarriesTheMeshTrafficFountainAndDogAI) {
    k9test::GameplayFixture f(WithWorld(7));
    EXPECT_TRUE(NavSystem::Get().navMesh());
    int cars = 0, buses = 0;
    // Looks at direct children of the traffic root, and cars and buses carry different tags, so an
    // object adds to one count at most.
    for (const auto& v : f.Active()->FindAny(game::world::kTrafficRootName)->children()) {
        cars += v->tag == game::world::kTrafficTag;
        buses += v->tag == game::world::kBusTyresTag;
    }
    EXPECT_GE(cars, 12);
    EXPECT_GE(buses, 3);
    EXPECT_TRUE(f.Active()->FindAny(game::world::kFountainName)->GetComponentInChildren<game::world::LiquidAnim>());
    EXPECT_TRUE(GameObject::Find(game::world::kPartnerDogName)) << "the park level's partner is shown with its level";
    // The list holds the chase components by a more general type; the cast shows that each is
    // really an AnimalAI.
    for (const auto& chase : f.ui().dogChase) EXPECT_TRUE(dynamic_cast<game::world::AnimalAI*>(chase.get()));
}

TEST(GameplayWorldTest, EveryLevelsDogRunsRoundTheSolidPartsOfItsPlace) {
    // A place's solids left out of the mesh sent the dog through the stadium's
    // bowl and the bike behind it into the wall, so the bomber got through.
    k9::Assets::SetRoot(std::filesystem::path(K9_SOURCE_DIR) / "assets");
    const game::LevelTable table = game::LevelTable::Load();  // the shipped levels name their places
    int placesSeen = 0;
    for (int level = 0; level < int(table.levels.size()); ++level) {
        k9test::GameplayOptions o = WithWorld(level);
        // Gives the fixture the loaded table in place of its own. The lambda keeps a reference, so
        // the table has to outlive the fixture, as it does by standing outside the loop.
        o.editTable = [&table](game::LevelTable& t) { t = table; };
        k9test::GameplayFixture f(o);
        const auto& mesh = NavSystem::Get().navMesh();
        ASSERT_TRUE(mesh) << "level " << level;
        // Collects the boxes of the place belonging to this level, from its tagged children and
        // everything below them.
        std::vector<Bounds> solids;
        for (const auto& child : f.ui().LevelsParent->GetChild(level)->children())
            if (child->tag == game::places::kPlaceTag)
                for (const BoxCollider* box : child->GetComponentsInChildren<BoxCollider>()) solids.push_back(box->bounds());
        // Levels without a solid place have nothing to cross. They are skipped, and the count
        // checked at the end keeps the test from passing because no place was found.
        if (solids.empty()) continue;
        ++placesSeen;
        const auto& e = table.levels[size_t(level)];
        const std::vector<Vec3> path = mesh->FindPath(e.dogStart.position, e.checkpoint.position);
        ASSERT_FALSE(path.empty()) << "level " << level;
        EXPECT_LT(glm::distance(path.back(), e.checkpoint.position), 1.0f) << "level " << level;
        // Each leg is sampled at about 50 points, so on a 50 m leg they lie 1 m apart.
        for (size_t k = 1; k < path.size(); ++k)
            for (float t = 0; t <= 1; t += 0.02f) {
                const Vec3 p = glm::mix(path[k - 1], path[k], t);
                // Height is ignored, and a point exactly on a box's side counts as outside because
                // the comparisons are strict.
                for (const Bounds& b : solids)
                    EXPECT_FALSE(p.x > b.min.x && p.x < b.max.x && p.z > b.min.z && p.z < b.max.z)
                        << "level " << level << " leg " << k << " crosses a solid at (" << p.x << ", " << p.z << ")";
            }
    }
    EXPECT_GE(placesSeen, 10);
}

TEST(GameplayWorldTest, TheDogLeadsARiderWhoKeepsUpToTheCheckpointThroughTraffic) {
    k9test::GameplayFixture f(WithWorld(0));
    f.engine.AddSystem(&NavSystem::Get());  // see the note in the dog tests
    f.StartPlay();
    f.Advance(1.6f);
    GameObject* dog = f.ui().Players[0].get();
    auto* ai = dog->GetComponent<game::world::AnimalAI>();
    ASSERT_TRUE(ai->enabled());

    // A rider marker trailing the dog by 6 m keeps it in its running band.
    GameObject* rider = f.Active()->CreateObject("Rider");
    // Replaces the player the dog watches, so the marker alone sets how close the rider seems.
    ai->player = rider;
    Vec3 trail = dog->transform.position() - Vec3(0, 0, 6);
    int frames = 0;
    // Gives up after 90 s of frames at 60 a second, so a stuck dog fails the assertion below
    // instead of hanging the test.
    for (; frames < 60 * 90 && !ai->chaseAgainFlag; ++frames) {
        Vec3 p = dog->transform.position();
        // Works like a 6 m leash: the marker stays put while the dog is nearer and is otherwise
        // pulled along the line between them. With the dog 8 m away it moves 2 m.
        if (glm::distance(trail, p) > 6) trail = p + glm::normalize(trail - p) * 6.0f;
        rider->transform.SetPosition(trail);
        f.Step();
    }
    ASSERT_TRUE(ai->chaseAgainFlag) << "the dog never reached the checkpoint; it stands at "
                                    << dog->transform.position().x << ", " << dog->transform.position().z;
    const Vec3 checkpoint = f.table.levels[0].checkpoint.position;
    // The flag alone doesn't show where the dog stopped, so its distance is measured too.
    EXPECT_LT(glm::distance(dog->transform.position(), checkpoint), game::world::kGoalReachedDistance);
    // 130 m of streets at the leading speed, with a little slack for corners and traffic.
    EXPECT_LT(float(frames) / 60, 40.0f);
}

}  // namespace
