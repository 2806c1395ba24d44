/*
 * Builds a navigation mesh over a square with an obstacle, checks paths on it, then advances an
 * engine to see an agent walk. Agents get their mesh from the shared NavSystem, so an agent test
 * sets one, or null, before it spawns its agent. GetOrBuild caches by input, which lets tests
 * using the same block share a mesh.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/nav/nav_agent.h"

using namespace k9;

namespace {

// A 60 m square of street with a block in the middle that paths must go around.
NavMeshInput Block() {
    NavMeshInput in;
    in.AddQuad({0, 0, 0}, 60, 60);
    // Centre and size: the box covers -10 to 10 in x and z and stands on the ground from y = 0 to
    // 10.
    in.AddBox({0, 5, 0}, {20, 10, 20});
    return in;
}

TEST(NavMeshTest, PathGoesAroundTheBlockAndTheMeshIsBuiltOncePerInput) {
    NavMesh::ClearCache();
    // The counter keeps running across tests, so only the difference is compared. The cache is
    // cleared first, or an earlier test's mesh could be found and no build counted.
    int before = NavMesh::BuildsSoFar();
    auto mesh = NavMesh::GetOrBuild(Block());
    ASSERT_TRUE(mesh);
    // Block() makes a fresh but equal input, so the cache has to match by content.
    EXPECT_EQ(NavMesh::GetOrBuild(Block()), mesh);  // a restart finds it
    EXPECT_EQ(NavMesh::BuildsSoFar(), before + 1);

    auto path = mesh->FindPath({-20, 0, 0}, {20, 0, 0});
    ASSERT_GE(path.size(), 3u);  // a straight line would cross the block
    for (auto& p : path) EXPECT_FALSE(std::abs(p.x) < 10 && std::abs(p.z) < 10) << p.x << "," << p.z;
    Vec3 inside;
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, inside, {1, 1, 1}))
        << inside.x << "," << inside.y << "," << inside.z;  // under the block
}

TEST(NavMeshTest, EmptyInputLogsAnErrorAndGivesNoMesh) {
    LogCapture logs;
    EXPECT_FALSE(NavMesh::Build(NavMeshInput{}));
    EXPECT_TRUE(logs.Contains("no walkable geometry"));
}

struct AgentFixture : ::testing::Test {
    Engine engine;
    NavMeshAgent* agent = nullptr;
    void Spawn(const Vec3& at) {
        Scene& s = engine.NewEmptyScene();
        GameObject* dog = s.CreateObject("dog");
        // The object is placed before the agent is added, so the agent starts out from this point.
        dog->transform.SetPosition(at);
        agent = dog->AddComponent<NavMeshAgent>();
        agent->speed = 5;
    }
};

TEST_F(AgentFixture, AgentReachesItsDestinationAroundTheBlockAtItsSpeed) {
    NavSystem::Get().SetNavMesh(NavMesh::GetOrBuild(Block()));
    Spawn({-20, 0, 0});
    agent->SetDestination({20, 0, 0});
    engine.Advance(2.0f);
    Vec3 p = agent->transform().position();
    // Two seconds at speed 5 allow 10 m, with half a metre of slack.
    EXPECT_LT(glm::distance(p, Vec3(-20, 0, 0)), 5 * 2.0f + 0.5f);  // never faster than its speed
    engine.Advance(18.0f);
    EXPECT_LT(glm::distance(agent->transform().position(), Vec3(20, 0, 0)), 1.0f);
}

TEST_F(AgentFixture, SpeedZeroHoldsTheAgentAndAScriptMoveTeleportsIt) {
    NavSystem::Get().SetNavMesh(NavMesh::GetOrBuild(Block()));
    Spawn({-20, 0, -20});
    agent->SetDestination({20, 0, -20});
    agent->speed = 0;
    engine.Advance(1.0f);
    EXPECT_LT(glm::distance(agent->transform().position(), Vec3(-20, 0, -20)), 0.2f);
    // Moving the transform directly must carry the agent along. If it held on to its old place, it
    // would not get to the new goal, 5 m further on, in the 3 seconds given.
    agent->transform().SetPosition({-20, 0, 20});  // placed at a start point
    agent->speed = 5;
    agent->SetDestination({-20, 0, 25});
    engine.Advance(3.0f);
    EXPECT_LT(glm::distance(agent->transform().position(), Vec3(-20, 0, 25)), 1.0f);
}

TEST_F(AgentFixture, WithoutAMeshTheAgentWalksStraight) {
    NavSystem::Get().SetNavMesh(nullptr);
    Spawn({0, 0, 0});
    agent->SetDestination({10, 0, 0});
    engine.Advance(1.0f);
    EXPECT_NEAR(agent->transform().position().x, 5.0f, 0.1f);
    engine.Advance(3.0f);
    // At speed 5 the agent could have covered 20 m by now; it halts its stopping distance short of
    // the goal at 10.
    EXPECT_NEAR(agent->transform().position().x, 10.0f - agent->stoppingDistance, 0.15f);
}

}  // namespace
