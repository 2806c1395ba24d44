/*
 * Checks two ways of moving through a physics scene: a capsule swept by Physics::MoveAndSlide, and
 * rigid bodies advanced by the engine's own steps. The mover tests keep the position themselves
 * and feed each result into the next call, so no frame has to run between calls. The body tests
 * place shapes, let the engine run, and read back transforms and velocities. Expected resting
 * places are worked out from half extents and radii.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace k9::testing {
namespace {

using Movers = PhysicsFixture;

constexpr float kRadius = 0.3f, kHeight = 1.8f;

// The position is the capsule's centre: with a height of 1.8, a y of 0.9 puts its foot at 0. The
// defaults ignore no collider as its own and ask every layer.
Vec3 Move(const Vec3& from, const Vec3& delta, const Collider* self = nullptr, uint32_t mask = kAllLayers) {
    return Physics::MoveAndSlide(self, from, kRadius, kHeight, delta, mask);
}

TEST_F(Movers, NoSpeedCarriesAMoverThroughAThinWall) {
    Box("wall", {0, 1, 5}, {20, 4, 0.02f});
    // The near face is at 5 - 0.01 = 4.99, and the capsule's centre stops one radius short of it,
    // at 4.69.
    const float stop = 5 - 0.01f - kRadius;
    // Even the slowest mover arrives: 20 calls of 0.3 m make 6 m, past 4.69. The fastest asks for
    // 900 m in one call, against a wall 0.02 m thick.
    for (float perCall : {0.3f, 0.7f, 3.0f, 60.0f, 900.0f}) {
        Vec3 pos(0, 0.9f, 0);
        for (int frame = 0; frame < 20; ++frame) {
            Vec3 next = Move(pos, {0, 0, perCall});
            ASSERT_LE(next.z, stop + 1e-4f) << perCall << " m a call, frame " << frame;
            // Looks at where this call began, so only calls that start at the wall must leave the
            // mover in place.
            if (pos.z > stop - 1e-4f) {
                EXPECT_NEAR(glm::length(next - pos), 0, 1e-5f) << "no jitter against the wall";
            }
            pos = next;
        }
        EXPECT_NEAR(pos.z, stop, 1e-4f) << perCall;
    }
}

TEST_F(Movers, SlidesAlongAWallAndRidesOverTheGround) {
    Box("wall", {0, 1, 5}, {40, 4, 0.1f});
    Box("ground", {0, -0.5f, 0}, {100, 1, 100});
    // The -1 in y presses into ground whose top is at 0, so y stays 0.9 while x keeps its full 10
    // and z stops at 4.65.
    Vec3 end = Move({0, 0.9f, 0}, {10, -1, 10});
    EXPECT_NEAR(end.x, 10, 1e-3f) << "the part along the wall is kept";
    EXPECT_NEAR(end.y, 0.9f, 1e-3f) << "stands on the ground";
    EXPECT_NEAR(end.z, 5 - 0.05f - kRadius, 1e-3f);
}

TEST_F(Movers, SlidesIntoACornerAndStaysThere) {
    Box("north", {0, 1, 5}, {20, 4, 0.2f});
    Box("east", {5, 1, 0}, {0.2f, 4, 20});
    Vec3 end = Move({0, 0.9f, 0}, {30, 0, 30});
    EXPECT_NEAR(end.x, 5 - 0.1f - kRadius, 1e-3f);
    EXPECT_NEAR(end.z, 5 - 0.1f - kRadius, 1e-3f);
    // Pushing on from the corner, at 4.6 on both axes, must not creep along either wall.
    EXPECT_NEAR(glm::length(Move(end, {3, 0, 3}) - end), 0, 1e-5f);
}

TEST_F(Movers, OwnCollidersTriggersAndMaskedLayersDoNotBlock) {
    GameObject* player = Place("FPS Player", {0, 0.9f, 0});
    auto* self = player->AddComponent<CapsuleCollider>();
    self->radius = kRadius;
    self->height = kHeight;
    // The gun's box sits on a child, ahead of the capsule, so passing self must exempt the
    // colliders below the player too.
    player->CreateChild("gun")->AddComponent<BoxCollider>()->center = {0, 0, 0.5f};
    Box("zone", {0, 1, 2}, {4, 4, 0.5f}, true);
    Box("glass", {0, 1, 4}, {4, 4, 0.1f})->gameObject()->layer = 9;
    Vec3 from(0, 0.9f, 0), delta(0, 0, 6);
    // Exact equality: with nothing in the way the step is added unaltered.
    EXPECT_EQ(Move(from, delta, self, ~LayerMask::Layer(9)), from + delta);
    EXPECT_NEAR(Move(from, delta, self).z, 4 - 0.05f - kRadius, 1e-3f) << "the glass blocks when its layer is asked";
}

using Bodies = PhysicsFixture;

TEST_F(Bodies, AFallingBodyLandsOnAThinFloorAndRests) {
    Box("floor", {0, 0, 0}, {50, 0.05f, 50});
    // At 300 m/s the crate would cross the 0.05 m floor in about a sixth of a millisecond.
    for (float launch : {0.0f, -300.0f}) {
        BoxCollider* crate = Box("crate", {0, 20, 0}, {1, 1, 1});
        auto* body = crate->gameObject()->AddComponent<Rigidbody>();
        body->velocity = {0, launch, 0};
        engine.Advance(3);
        EXPECT_NEAR(crate->transform().position().y, 0.025f + 0.5f, 0.01f) << "launched at " << launch;
        EXPECT_LT(glm::length(body->velocity), 0.2f);
        float rest = crate->transform().position().y;
        Step(30);
        EXPECT_NEAR(crate->transform().position().y, rest, 1e-4f) << "does not sink";
        Destroy(crate->gameObject());
        // The step lets the removal take effect before the next crate is dropped in the same
        // place.
        Step();
    }
}

TEST_F(Bodies, OnlyDynamicBodiesWithGravityFallAndOnlyFreeOnesTurn) {
    struct Setup {
        bool kinematic, gravity, frozen;
        bool falls, turns;
    };
    for (Setup c : {Setup{false, true, false, true, true}, Setup{false, true, true, true, false},
                    Setup{true, true, false, false, false}, Setup{false, false, false, false, true}}) {
        SphereCollider* ball = Sphere("ball", {0, 50, 0}, 0.5f);
        auto* body = ball->gameObject()->AddComponent<Rigidbody>();
        body->isKinematic = c.kinematic;
        body->useGravity = c.gravity;
        body->freezeRotation = c.frozen;
        // Struck on its side, as the shooter kit pushes what it hits.
        body->AddForceAtPosition({0, 0, 5}, ball->transform().position() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
        Step(10);
        bool fell = ball->transform().position().y < 49.9f;
        // Quat(1, 0, 0, 0) is no turn at all. The absolute value is taken because q and -q are the
        // same rotation; 0.9999 allows a turn of about 1.6 degrees.
        bool turned = std::abs(glm::dot(ball->transform().rotation(), Quat(1, 0, 0, 0))) < 0.9999f;
        EXPECT_EQ(fell, c.falls) << c.kinematic << c.gravity << c.frozen;
        EXPECT_EQ(turned, c.turns) << c.kinematic << c.gravity << c.frozen;
        Destroy(ball->gameObject());
        Step();
    }
}

TEST_F(Bodies, StandStillWhileTheGameClockIsStopped) {
    SphereCollider* ball = Sphere("ball", {0, 10, 0}, 0.5f);
    ball->gameObject()->AddComponent<Rigidbody>();
    Time::timeScale = 0;
    Step(30);
    EXPECT_EQ(ball->transform().position().y, 10);
    // timeScale is static, so it is put back here for the rest of this test and for whatever runs
    // after it.
    Time::timeScale = 1;
    Step(30);
    EXPECT_LT(ball->transform().position().y, 10);
}

}  // namespace
}  // namespace k9::testing
