/*
 * Checks that the city keeps its bike and dog inside, both when the bike is ridden at the edge and
 * when something is already beyond it or under the ground. Each test starts play on a full level,
 * places an object by hand, lets frames run and reads back where it ended up. The level must also
 * carry on with no outcome reported. The bike is driven by the W key through the shared InputFeed,
 * so keys have to be let go between runs.
 */
#include <gtest/gtest.h>

#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "game/scenes/city.h"
#include "kits/bmx/bike.h"
#include "tests/game/level/gameplay_fixture.h"

using namespace k9;
using k9test::GameplayFixture;

namespace {

// The input system is added before play starts and removed before it is destroyed, as the engine
// holds a pointer to it. Keys are released first and one frame is run while the system is still
// attached, so the release is processed and no held key reaches the next test.
struct RidingLevel {
    GameplayFixture f;
    InputSystem input;
    RidingLevel() {
        f.engine.AddSystem(&input);
        f.StartPlay();
        f.Step();
    }
    ~RidingLevel() {
        InputFeed::ReleaseAll();
        f.Step();
        f.engine.RemoveSystem(&input);
    }
    GameObject& bike() { return *f.ui().bicycle; }
};

TEST(CityEdge, ABikeRiddenAtEveryStreetEndStaysInsideAndTheLevelGoesOn) {
    RidingLevel r;
    const float start = game::city::kCityHalfExtent - 12;
    struct End {
        Vec3 at;
        float yaw;
    };
    std::vector<End> ends;
    // Each pass adds the two ends of one street along z and of one along x, with the yaw facing
    // outward: 0 looks to +z and 90 to +x.
    for (int i = 0; i < game::city::kStreetsPerAxis; ++i) {
        const float line = -game::city::kCityHalfExtent + float(i) * game::city::kStreetPitch;
        ends.push_back({{line, 0, start}, 0});
        ends.push_back({{line, 0, -start}, 180});
        ends.push_back({{start, 0, line}, 90});
        ends.push_back({{-start, 0, line}, -90});
    }
    for (const End& e : ends) {
        // Off-centre, as a rider cuts across the lanes toward the end.
        r.bike().transform.SetPositionAndRotation(e.at, QuatFromEuler({0, e.yaw + 8, 0}));
        // Comes before the key press so that speed from the previous street end doesn't carry over
        // into this run.
        r.bike().GetComponent<kits::Bike>()->Halt();
        InputFeed::SetKey(Key::W, true);
        // Six seconds cover the 12 m to the city's half extent at anything above 2 m/s. The 8
        // degree yaw shifts the bike about 1.7 m sideways on the way.
        r.f.Advance(6.0f);
        InputFeed::SetKey(Key::W, false);
        const Vec3 p = r.bike().transform.position();
        // The larger of |x| and |z| is compared, because the boundary is a square around the
        // origin.
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), game::city::kEdgeWallInner) << e.at.x << "," << e.at.z;
        EXPECT_TRUE(r.bike().activeInHierarchy());
        EXPECT_FALSE(r.f.ui().outcomeReported());
        EXPECT_TRUE(r.f.ui().timerFlag);
    }
}

// Only what is needed to reach a street changes. At (20, 44) the street at z = 50 is 6 m away and
// the one at x = 0 is 20 m away, so x stays and z moves. Beyond a corner both are pulled in, to
// (-100, -100).
TEST(CityEdge, WhateverEndsUpOutsideOrUnderTheGroundIsPutBackOnTheNearestStreet) {
    RidingLevel r;
    GameObject* dog = r.f.ui().Players[0].get();
    struct Case {
        GameObject* go;
        Vec3 lost, expected;
    };
    for (const Case& c : {Case{&r.bike(), {160, 0, 3}, {100, 0, 3}}, Case{&r.bike(), {20, -30, 44}, {20, 0, 50}},
                          Case{dog, {-400, 0, -470}, {-100, 0, -100}}}) {
        // A fresh capture for each case, opened before the move, so a message from an earlier case
        // can't satisfy this one.
        LogCapture log;
        c.go->transform.SetPosition(c.lost);
        r.f.Step();
        const Vec3 p = c.go->transform.position();
        EXPECT_NEAR(p.x, c.expected.x, 1.0f) << c.go->name;
        EXPECT_NEAR(p.z, c.expected.z, 1.0f) << c.go->name;
        EXPECT_GT(p.y, -0.5f) << c.go->name;
        EXPECT_TRUE(log.Contains("was outside the city")) << c.go->name;
        EXPECT_FALSE(r.f.ui().outcomeReported());
    }
}

}  // namespace
