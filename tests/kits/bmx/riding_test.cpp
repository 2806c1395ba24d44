/*
 * Checks the bike's motion as plain arithmetic, with StepBike and no engine, and then RidingCamera
 * in a small scene. The motion tests chain calls to Ride, feeding the state from one phase into
 * the next, such as gaining speed and then braking. The camera tests store a SelectedCharacter
 * preference, call Start to make the camera read it, and then step the engine so that it moves.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "kits/bmx/bike_control_hub.h"
#include "kits/bmx/bike_model.h"
#include "kits/bmx/riding_camera.h"
#include "kits/touch/control_layouts.h"

using namespace k9;
using namespace k9::kits;

namespace {

// The state is taken by value and returned, so a caller can coast and brake from the same starting
// state and compare the two.
BikeState Ride(BikeState s, RidingCommands c, float seconds, const BikeTuning& t = {}) {
    for (float e = 0; e < seconds; e += 1 / 60.f) StepBike(t, s, c, 1 / 60.f);
    return s;
}

TEST(BikeModelTest, PedallingApproachesTopSpeedCoastingBleedsAndBrakingStops) {
    BikeTuning t;
    BikeState s = Ride({}, {.pedal = 1}, 2.0f);
    EXPECT_GT(s.speed, 5.0f);
    EXPECT_LT(s.speed, t.topSpeed);
    s = Ride(s, {.pedal = 1}, 30.0f);
    EXPECT_LE(s.speed, t.topSpeed);
    EXPECT_GT(s.speed, 0.8f * t.topSpeed);

    BikeState coast = Ride(s, {}, 2.0f);
    EXPECT_LT(coast.speed, s.speed);
    EXPECT_GT(coast.speed, s.speed - 2.0f);  // a bike rolls on

    BikeState braked = Ride(s, {.brake = 1}, 0.8f);
    // Still rolling forward, so the whole loss is braking. Coasting lost under 2 in 2 s, less than
    // 1 a second; the brake takes over 7 in 0.8 s, more than 8.75 a second.
    EXPECT_GT(braked.speed, 0.0f);
    EXPECT_LT(braked.speed, s.speed - 7.0f);  // the brake bites far harder than coasting
    // Held on at a standstill, the brake walks the bike back slowly.
    braked = Ride(braked, {.brake = 1}, 3.0f);
    EXPECT_NEAR(braked.speed, -t.reverseSpeed, 0.01f);
    // Exactly zero, not merely near it: coasting out of reverse has to end at rest without
    // crossing into forward motion.
    EXPECT_EQ(Ride(braked, {}, 7.0f).speed, 0.0f);  // and it rolls to rest when let go
}

TEST(BikeModelTest, SteeringTurnsTighterSlowAndLeansIntoTheTurn) {
    // The inner call gains speed and the outer one steers, so slow and fast differ mainly in
    // speed: one second of pedalling against ten.
    BikeState slow = Ride(Ride({}, {.pedal = 1}, 1.0f), {.steer = 1, .pedal = 0.3f}, 1.0f);
    BikeState fast = Ride(Ride({}, {.pedal = 1}, 10.0f), {.steer = 1, .pedal = 1}, 1.0f);
    EXPECT_GT(slow.steer, fast.steer);
    EXPECT_GT(fast.yawRate, 0.0f);
    EXPECT_GT(fast.lean, 0.0f);  // right turn, leaning right
    EXPECT_GT(fast.lean, slow.lean);
    BikeState left = Ride(Ride({}, {.pedal = 1}, 10.0f), {.steer = -1, .pedal = 1}, 1.0f);
    EXPECT_LT(left.lean, 0.0f);
    // Ride used the default tuning, so a default BikeTuning holds the limit that applied.
    EXPECT_LE(std::abs(left.lean), BikeTuning{}.maxLean);
    BikeState standing = Ride({}, {.steer = 1}, 1.0f);
    EXPECT_EQ(standing.yawRate, 0.0f);  // no turning on the spot
}

struct RidingCameraFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    std::vector<GameObject*> targets;
    RidingCamera* cam = nullptr;
    BikeControlHub* hub = nullptr;
    RidingCameraFixture() {
        // Preferences are kept in memory for the length of a test and closed in the destructor, so
        // one test's choice does not reach the next.
        Prefs::OpenInMemory();
        for (int i = 0; i < 3; ++i) {
            targets.push_back(scene.CreateObject("target" + std::to_string(i)));
            targets.back()->transform.localPosition = {float(i) * 10, 0, 0};
        }
        // The hub is never handed to the camera; the first test expects Start to have found it.
        hub = scene.CreateObject("gameScenario")->AddComponent<BikeControlHub>();
        cam = scene.CreateObject("RidingCamera")->AddComponent<RidingCamera>();
        for (auto* t : targets) cam->cameraTargets.push_back(t);
    }
    ~RidingCameraFixture() override { Prefs::Close(); }
};

TEST_F(RidingCameraFixture, FollowsTheSelectedCharactersTargetAndFallsBackToTheFirst) {
    struct Case {
        int selected;
        int expect;
        bool warns;
    };
    // With three targets, 3 is the first index past the end and -2 lies before the start. Both
    // give target 0, as a real choice of 0 does, so the warning is what tells them apart.
    for (Case c : {Case{2, 2, false}, Case{0, 0, false}, Case{3, 0, true}, Case{-2, 0, true}}) {
        Prefs::SetInt("SelectedCharacter", c.selected);
        // A new capture for each case, so only warnings from this Start are counted.
        LogCapture log;
        cam->Start();
        EXPECT_EQ(cam->target.get(), targets[size_t(c.expect)]) << c.selected;
        EXPECT_EQ(log.Count(LogLevel::Warning) > 0, c.warns) << c.selected;
        EXPECT_EQ(cam->hub.get(), hub);
    }
    engine.Step(1 / 60.f);
    // Behind and above the target, looking at it.
    Vec3 toTarget = targets[0]->transform.position() - cam->transform().position();
    EXPECT_GT(cam->transform().position().y, 0.5f);
    // A dot product of 0.95 allows about 18 degrees between the view direction and the target.
    EXPECT_GT(glm::dot(glm::normalize(toTarget), cam->transform().forward()), 0.95f);
}

}  // namespace

namespace {

TEST_F(RidingCameraFixture, AWallBehindTheRiderPullsTheCameraInFrontOfIt) {
    Prefs::SetInt("SelectedCharacter", 0);
    GameObject* wall = scene.CreateObject("wall");
    // The wall fills z = -2.25 to -1.75, so its near face is the limit checked below.
    wall->transform.localPosition = {0, 3, -2};
    wall->AddComponent<BoxCollider>()->size = {30, 6, 0.5f};
    cam->Start();
    for (int view = 0; view < 2; ++view) {
        for (int i = 0; i < 30; ++i) engine.Step(1 / 60.f);
        const Vec3 at = cam->transform().position();
        EXPECT_GT(at.z, -1.75f) << "view " << view << ": the camera stays on the rider's side of the wall";
        const Vec3 pivot = targets[0]->transform.position() + Vec3(0, cam->views[size_t(view)].lookHeight, 0);
        // The line from the point looked at to the camera must be free as well, since a camera
        // before the wall could still have something in its view.
        EXPECT_FALSE(Physics::Raycast(pivot, glm::normalize(at - pivot), glm::length(at - pivot))) << "view " << view;
        cam->NextView();
    }
    // With the wall gone it eases back out to its distance.
    wall->SetActive(false);
    engine.Advance(2.0f);
    // Further back than the wall stood, which shows that the wall was what held the camera in.
    EXPECT_LT(cam->transform().position().z, -4.0f);
}

}  // namespace
