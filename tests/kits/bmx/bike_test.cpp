#include <gtest/gtest.h>

#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "kits/bmx/bmx_builder.h"

using namespace k9;
using namespace k9::kits;

namespace {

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
    rig.bike->SetControls({.pedal = 1});
    engine.Advance(25.0f);
    float speed = rig.bike->speed();
    ASSERT_GT(speed, 0.85f * rig.bike->tuning.topSpeed);
    ASSERT_LT(rig.root->transform.position().z, 390.0f);

    // Coarse frames: several metres a step, more than the wall is thick.
    for (int i = 0; i < 80; ++i) engine.Step(0.25f);
    float z = rig.root->transform.position().z;
    EXPECT_LT(z, 400.0f - rig.bike->bodyRadius + 0.05f);
    EXPECT_GT(z, 399.0f - rig.bike->bodyRadius);
    EXPECT_LT(rig.bike->speed(), 0.5f);
    for (int i = 0; i < 10; ++i) {
        engine.Step(1 / 60.f);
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
    float turned = std::remainder(rig.root->transform.eulerAngles().y - yaw, 360.0f);
    EXPECT_GT(turned, 5.0f);
    EXPECT_GT(rig.bike->state().lean, 1.0f);
    InputFeed::ReleaseAll();
    engine.Step(1 / 60.f);
    engine.RemoveSystem(&input);
}

}  // namespace
