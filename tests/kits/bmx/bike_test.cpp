/*
 * Rides a bike made by BuildBike through the physics of a running engine and checks where it ends
 * up, how fast it goes and how far it has turned. The first test sets the commands on the bike
 * directly; the others press keys, which travel from InputFeed through the InputSystem and the
 * control hub to the bike. InputFeed is reached through static calls and not through an engine, so
 * a test that presses keys has to release them before it ends.
 */
#include <gtest/gtest.h>

#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "kits/bmx/bmx_builder.h"

using namespace k9;
using namespace k9::kits;

namespace {

// Keeps the name of each collider that enters, in order and with repeats, so comparing the whole
// list also catches a second entry.
class TriggerProbe : public Component {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider* other) override { entered.push_back(other->gameObject()->name); }
};

TEST(BikeTest, TopSpeedIntoAThinWallStopsAtTheWallWithoutJitter) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    BikeRig rig = BuildBike(s);
    GameObject* wall = s.CreateObject("wall");
    wall->transform.localPosition = {0, 1, 400};
    wall->AddComponent<BoxCollider>()->size = {20, 2, 0.1f};
    // Set once and left on, so the bike is still pedalling into the wall during the checks at the
    // end.
    rig.bike->SetControls({.pedal = 1});
    engine.Advance(25.0f);
    float speed = rig.bike->speed();
    // The crash is only worth testing if the bike is near top speed and still short of the wall
    // when the coarse steps begin.
    ASSERT_GT(speed, 0.85f * rig.bike->tuning.topSpeed);
    ASSERT_LT(rig.root->transform.position().z, 390.0f);

    // Coarse frames: several metres a step, more than the wall is thick.
    for (int i = 0; i < 80; ++i) engine.Step(0.25f);
    float z = rig.root->transform.position().z;
    // The wall's near face is at 399.95, so the body may sink in by 0.1 at most. The next check
    // keeps the bike from stopping more than about a metre early.
    EXPECT_LT(z, 400.0f - rig.bike->bodyRadius + 0.05f);
    EXPECT_GT(z, 399.0f - rig.bike->bodyRadius);
    EXPECT_LT(rig.bike->speed(), 0.5f);
    for (int i = 0; i < 10; ++i) {
        engine.Step(1 / 60.f);
        // Compared with the first resting place and not with the previous frame, so slow creeping
        // fails as well as jitter.
        EXPECT_NEAR(rig.root->transform.position().z, z, 0.02f);
    }
}

TEST(BikeTest, KeysThroughTheHubRideAndSteerAndLevelTriggersSeeTheCollider) {
    Engine engine;
    InputSystem input;
    engine.AddSystem(&input);
    Scene& s = engine.NewEmptyScene();
    BikeRig rig = BuildBike(s);
    GameObject* gate = s.CreateObject("trigger");
    gate->transform.localPosition = {0, 1, 12};
    gate->AddComponent<BoxCollider>()->isTrigger = true;
    gate->GetComponent<BoxCollider>()->size = {6, 2, 1};
    auto* probe = gate->AddComponent<TriggerProbe>();
    BikeControlHub* hub = BuildControlHub(s, rig.bike);
    EXPECT_EQ(GameObject::Find("gameScenario"), hub->gameObject());

    InputFeed::SetKey(Key::W, true);
    engine.Advance(4.0f);
    EXPECT_EQ(probe->entered, (std::vector<std::string>{kBikeColliderName}));

    float yaw = rig.root->transform.eulerAngles().y;
    InputFeed::SetKey(Key::RightArrow, true);
    engine.Advance(0.5f);
    // The remainder folds the difference into -180 to 180 degrees: from 359 to 4 it gives 5, not
    // -355.
    float turned = std::remainder(rig.root->transform.eulerAngles().y - yaw, 360.0f);
    EXPECT_GT(turned, 5.0f);
    EXPECT_GT(rig.bike->state().lean, 1.0f);
    // The step after the release runs with the input system still attached, so that it sees the
    // keys go up.
    InputFeed::ReleaseAll();
    engine.Step(1 / 60.f);
    // The engine holds a pointer to input, which is declared later and so destroyed first; it has
    // to be taken out while it still exists.
    engine.RemoveSystem(&input);
}

}  // namespace

namespace {

struct KeyRide {
    Engine engine;
    InputSystem input;
    Scene& scene = engine.NewEmptyScene();
    BikeRig rig = BuildBike(scene);
    KeyRide() {
        engine.AddSystem(&input);
        BuildControlHub(scene, rig.bike);
    }
    // Same order as at the end of the hub test: release, step, detach. It runs even when an ASSERT
    // leaves the test early.
    ~KeyRide() {
        InputFeed::ReleaseAll();
        engine.Step(1 / 60.f);
        engine.RemoveSystem(&input);
    }
    float yaw() const { return rig.root->transform.eulerAngles().y; }
    // Seconds of holding `key` until the heading has turned `degrees`, or -1; `early` gets the turn after 0.6 s.
    float HoldUntilTurned(Key key, float degrees, float* early, float limit = 4.0f) {
        // The turn is measured without its sign and never exceeds 180, so a larger target could
        // only time out. The key is released on both ways out.
        float start = yaw();
        InputFeed::SetKey(key, true);
        for (float t = 0; t < limit; t += 1 / 60.f) {
            engine.Step(1 / 60.f);
            const float turned = std::abs(std::remainder(yaw() - start, 360.0f));
            // Overwritten each frame until 0.6 s, so it ends as the last turn before then, or as
            // the turn at the target if that comes sooner.
            if (t < 0.6f) *early = turned;
            if (turned >= degrees) {
                InputFeed::SetKey(key, false);
                // t is the time before this frame's step, so the result is one frame, 1/60 s, less
                // than the key was held.
                return t;
            }
        }
        InputFeed::SetKey(key, false);
        return -1;
    }
};

TEST(BikeTest, AFullPressAtCruisingSpeedTurnsACornerInAboutASecondAndATapChangesLane) {
    for (Key key : {Key::D, Key::LeftArrow}) {
        KeyRide r;
        InputFeed::SetKey(Key::W, true);
        r.engine.Advance(8.0f);
        ASSERT_GT(r.rig.bike->speed(), 8.0f);
        float early = 0;
        float t = r.HoldUntilTurned(key, 90, &early);
        // A timeout returns -1 and fails here.
        EXPECT_GE(t, 0.7f) << int(key);
        EXPECT_LE(t, 1.5f) << int(key);
        EXPECT_LT(early, 50.0f) << "0.6 s of a key is no longer a whole corner";

        // Straighten out, then a tap: a few degrees, not a swerve into the kerb.
        r.engine.Advance(1.0f);
        float before = r.yaw();
        InputFeed::SetKey(key, true);
        r.engine.Advance(0.12f);
        InputFeed::SetKey(key, false);
        // The wait lets any turning that goes on after the key is released count toward the tap.
        r.engine.Advance(0.5f);
        float tapped = std::abs(std::remainder(r.yaw() - before, 360.0f));
        EXPECT_GT(tapped, 1.0f);
        EXPECT_LT(tapped, 8.0f);
    }
}

TEST(BikeTest, ABikePressedAgainstAWallBacksOffOnTheBrake) {
    KeyRide r;
    GameObject* wall = r.scene.CreateObject("wall");
    wall->transform.localPosition = {0, 2, 6};
    wall->AddComponent<BoxCollider>()->size = {20, 4, 1};
    InputFeed::SetKey(Key::W, true);
    r.engine.Advance(3.0f);
    InputFeed::SetKey(Key::W, false);
    const float atWall = r.rig.root->transform.position().z;
    // The wall's near face is at 5.5, so the bike has come within a metre of touching it.
    ASSERT_GT(atWall, 4.5f - r.rig.bike->bodyRadius);
    ASSERT_LT(r.rig.bike->speed(), 0.5f);

    InputFeed::SetKey(Key::S, true);
    r.engine.Advance(2.5f);
    EXPECT_LT(r.rig.bike->speed(), 0.0f);
    EXPECT_LT(r.rig.root->transform.position().z, atWall - 1.5f);
    InputFeed::SetKey(Key::S, false);
    // Steering while backing turns the bike away from the wall.
    float yaw = r.yaw();
    InputFeed::SetKey(Key::S, true);
    InputFeed::SetKey(Key::D, true);
    r.engine.Advance(1.5f);
    // Either direction passes; only the size of the turn is checked.
    EXPECT_GT(std::abs(std::remainder(r.yaw() - yaw, 360.0f)), 10.0f);
}

}  // namespace
