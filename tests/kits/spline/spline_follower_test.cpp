/*
 * Drives a SplineFollower along a straight 6-unit path in simulated time and checks where it
 * stands and which callbacks have fired. The fixture sets speed 2, so a full pass takes 3 s, and
 * the callbacks append to one shared list that shows both their order and any repeats.
 * Engine::Advance plays the given seconds, while Engine::Step plays a single frame. The last test
 * needs no follower and checks the geometry of SplinePath by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/spline/spline_follower.h"

using namespace k9;
using namespace k9::kits;

namespace {

// A straight path along +x: waypoints at x = 0, 2, 4, 6.
struct FollowerFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SplinePath* path = nullptr;
    SplineFollower* follower = nullptr;
    std::vector<std::string> events;

    FollowerFixture() {
        GameObject* p = scene.CreateObject("path");
        path = p->AddComponent<SplinePath>();
        // With curves off, distance along the path equals x, so each expected position is simply
        // speed times time.
        path->SetCurved(false);
        path->SetPoints({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
        GameObject* walker = scene.CreateObject("walker");
        follower = walker->AddComponent<SplineFollower>();
        follower->path = path;
        follower->speed = 2;
        // k is captured by value because the callbacks run long after the loop variable is gone.
        for (int k = 0; k < 4; ++k) follower->OnWaypoint(k, [this, k] { events.push_back("wp" + std::to_string(k)); });
        follower->OnPathEnd([this] { events.push_back("end"); });
    }
    float X() const { return follower->transform().position().x; }
};

TEST_F(FollowerFixture, RunsOnceFiringEachWaypointThenTheEndOnce) {
    // 1.01 s at speed 2 covers 2.02 units, just past the waypoint at x = 2, so frame rounding does
    // not leave wp1 unfired.
    engine.Advance(1.01f);
    EXPECT_NEAR(X(), 2.0f, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"wp0", "wp1"}));
    // Unclamped, the walker would reach about 8.02; it has to stop on the last waypoint and report
    // the end once.
    engine.Advance(3.0f);
    EXPECT_FLOAT_EQ(X(), 6.0f);
    EXPECT_TRUE(follower->finished());
    EXPECT_EQ(events, (std::vector<std::string>{"wp0", "wp1", "wp2", "wp3", "end"}));
    // Facing the way it walked.
    EXPECT_NEAR(follower->transform().forward().x, 1.0f, 1e-4f);
}

TEST_F(FollowerFixture, PauseHoldsAndDelayedPauseResumesByItself) {
    engine.Advance(0.5f);
    float held = X();
    follower->Pause();
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(X(), held);
    follower->Resume();
    engine.Advance(0.5f);
    EXPECT_GT(X(), held + 0.9f);

    held = X();
    follower->Pause(0.5f);
    // 0.45 s lies inside the 0.5 s pause. The next 0.2 s brings the total to 0.65 s, which leaves
    // about 0.15 s of walking.
    engine.Advance(0.45f);
    EXPECT_FLOAT_EQ(X(), held);
    engine.Advance(0.2f);
    EXPECT_GT(X(), held);
}

TEST_F(FollowerFixture, LaterPauseCancelsAnEarlierDelayedResume) {
    engine.Advance(0.25f);
    follower->Pause(0.5f);
    engine.Advance(0.25f);
    follower->Pause();  // the dog stands: the old timer must not start it again
    float held = X();
    // The first pause had 0.25 s left to run, so this full second covers the moment its timer
    // would have resumed the walk.
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(X(), held);
}

TEST_F(FollowerFixture, PausedAndSwitchedOffThenResumedAndSwitchedOnCarriesOn) {
    engine.Advance(0.5f);
    follower->Pause();
    follower->SetEnabled(false);
    float held = X();
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(X(), held);
    // Pause and the enabled switch hold the walker independently. Resume must take effect even
    // while the follower is off, and the place on the path must survive both.
    follower->Resume();
    follower->SetEnabled(true);
    engine.Advance(0.5f);
    EXPECT_NEAR(X(), held + 1.0f, 0.05f);
}

TEST_F(FollowerFixture, StopIsForGood) {
    engine.Advance(0.5f);
    follower->Stop();
    float held = X();
    follower->Resume();
    follower->SetEnabled(false);
    follower->SetEnabled(true);
    engine.Advance(2.0f);
    EXPECT_FLOAT_EQ(X(), held);
    // Stopping part way is not an arrival, so no end event may be reported.
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 0);
}

TEST_F(FollowerFixture, SwitchedOffFollowerWaitsAtItsPlaceUntilSwitchedOn) {
    follower->SetEnabled(false);
    follower->transform().SetPosition({10, 0, 10});
    engine.Advance(1.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_TRUE(events.empty());
    follower->SetEnabled(true);
    // The follower takes up the path from its start, not from where the object was put: one frame
    // at speed 2 moves it about 0.033, within the tolerance.
    engine.Step(1 / 60.f);
    EXPECT_NEAR(X(), 0.0f, 0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"wp0"}));
}

TEST_F(FollowerFixture, LoopAndPingPongKeepGoingAndReportEachEnd) {
    struct Case {
        PathLoop loop;
        float afterSeconds;  // 2.5 laps of 3 s
        float expectX;
        int ends;
    };
    // 7.5 s covers 15 units. Loop wraps twice and is 3 units into its third lap; ping-pong goes
    // out, back and out again to the same x = 3. Both pass two ends on the way.
    for (Case c : {Case{PathLoop::Loop, 7.5f, 3.0f, 2}, Case{PathLoop::PingPong, 7.5f, 3.0f, 2}}) {
        follower->Restart();
        events.clear();
        follower->loop = c.loop;
        engine.Advance(c.afterSeconds);
        EXPECT_NEAR(X(), c.expectX, 0.1f) << int(c.loop);
        EXPECT_EQ(std::count(events.begin(), events.end(), "end"), c.ends) << int(c.loop);
        EXPECT_FALSE(follower->finished());
    }
}

TEST_F(FollowerFixture, SpeedZeroHoldsAndWaypointCallbackCanPauseTheWalker) {
    // The fixture's recorders are dropped, leaving the pausing callback as the sole waypoint
    // event. Without that pause, 3 s would carry the walker to x = 6.
    follower->waypointEvents.clear();
    follower->OnWaypoint(2, [this] { follower->Pause(); });
    engine.Advance(3.0f);
    EXPECT_NEAR(X(), 4.0f, 0.05f);
    follower->speed = 0;
    follower->Resume();
    engine.Advance(1.0f);
    EXPECT_NEAR(X(), 4.0f, 0.05f);
}

TEST(SplinePathTest, CurvePassesThroughEveryWaypointAndMovesWithItsObject) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    GameObject* go = s.CreateObject("path");
    auto* p = go->AddComponent<SplinePath>();
    std::vector<Vec3> pts{{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 8}};
    p->SetPoints(pts);
    // The object moves after SetPoints, so the points must be treated as local to it and not fixed
    // in the world when they were set.
    go->transform.localPosition = {100, 0, 0};
    for (int k = 0; k < 4; ++k) {
        Vec3 at = p->PositionAt(p->WaypointDistance(k));
        EXPECT_NEAR(glm::length(at - (pts[size_t(k)] + Vec3(100, 0, 0))), 0.0f, 1e-3f) << k;
    }
    // A curve through the corners is longer than the straight lines.
    float curved = p->length();
    p->SetCurved(false);
    // The last leg runs 5 in x and 3 in z, giving 5 + 5 + 5.83 = 15.83.
    EXPECT_NEAR(p->length(), 5 + 5 + std::sqrt(25.f + 9.f), 1e-3f);
    EXPECT_GT(curved, p->length());
}

}  // namespace
