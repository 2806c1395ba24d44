/*
 * Checks vehicles made by BuildVehicle, mostly by calling the trigger's enter and exit handlers
 * directly and then reading whether the spline follower and the wheel tweens still run. Tests that
 * do so step the engine once after building the vehicles and before the first call. One test
 * instead lets two cars drive up to a standing player, so physics fires the triggers. The last two
 * look at lane geometry and at the whole city's traffic.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/physics/box_collider.h"
#include "game/world/traffic.h"
#include "game/world/traffic_trigger.h"
#include "kits/spline/spline_follower.h"
#include "kits/tween/rotation_tween.h"

using namespace k9;
using game::world::BuildVehicle;
using game::world::TrafficTrigger;

namespace {

struct TrafficFixture : ::testing::Test {
    // Declaration order matters: engine makes scene and scene makes root, and members are
    // initialised in this order.
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    GameObject* root = scene.CreateObject("Traffic");

    GameObject* Route(const std::string& name, Vec3 from, Vec3 to) {
        GameObject* go = root->CreateChild(name);
        go->AddComponent<kits::SplinePath>()->SetPoints({from, to});
        return go;
    }
    // The route runs 400 units along +z from the start point, so a vehicle has straight road ahead
    // for a whole test.
    GameObject* Vehicle(const std::string& name, bool bus, Vec3 from = {0, 0, 0}) {
        return BuildVehicle(root, name, bus, Route(name + " Route", from, from + Vec3(0, 0, 400)), 8, Color::White());
    }
    static TrafficTrigger* TriggerOf(GameObject* v) { return v->FindChild("Trigger")->GetComponent<TrafficTrigger>(); }
    static kits::SplineFollower* Drive(GameObject* v) { return v->GetComponent<kits::SplineFollower>(); }
    // Relies on the wheels being the vehicle's first children: 0 to 3 on a car, 0 to 5 on a bus. A
    // child without a RotationTween at such an index would be a null dereference here.
    static bool WheelSpins(GameObject* v, int i) {
        return v->GetChild(i)->GetComponent<kits::RotationTween>()->enabled();
    }
    // True only if the follower is enabled and not paused and the first four wheels spin. A false
    // result therefore says that at least one of these has stopped, not that all have. Wheels 4
    // and 5 of a bus are not looked at.
    static bool Driving(GameObject* v) {
        bool wheels = true;
        for (int i = 0; i < 4; ++i) wheels = wheels && WheelSpins(v, i);
        return Drive(v)->enabled() && !Drive(v)->paused() && wheels;
    }
    // Something standing far off, so only the direct calls below reach the trigger.
    Collider* Intruder(const std::string& name, const std::string& tag = "Untagged") {
        GameObject* go = scene.CreateObject(name);
        go->tag = tag;
        // The widest use of these lanes is twelve cars 30 apart, up to x = 360, on routes that end
        // at z = 400, so this spot touches none of them.
        go->transform.localPosition = {500, 0, 500};
        return go->AddComponent<BoxCollider>();
    }
};

TEST_F(TrafficFixture, OnlyThePlayerTheDogsAndOtherVehiclesStopIt) {
    // Names and tags vary separately. The Dog tag alone does not stop a car (K9 Partner), and
    // neither does a dog's name in lower case, while collider_01 stops it untagged. For Bus 2 the
    // tag decides: bus stops the car, bustyres does not.
    const struct {
        const char* name;
        const char* tag;
        bool stops;
    } cases[] = {
        {"collider_01", "Untagged", true},
        {"FPS Player", "Player", true},
        {"DalmatianLP", "Dog", true},
        {"DobermannLP", "Dog", true},
        {"GermanShepherdLP", "Dog", true},
        {"Car 9", "traffic", true},
        {"Bus 2", "bus", true},
        {"Pedestrian", "innocent", false},
        {"Trigger", "Untagged", false},
        {"Bus 2", "bustyres", false},
        {"dalmatianlp", "Dog", false},
        {"K9 Partner", "Dog", false},
    };
    float x = 0;
    for (const auto& c : cases) {
        GameObject* car = Vehicle(std::string("Car for ") + c.name, false, {x += 30, 0, 0});  // clear of each other
        engine.Step(1 / 60.f);
        TriggerOf(car)->OnTriggerEnter(Intruder(c.name, c.tag));
        EXPECT_EQ(TriggerOf(car)->isTriggeredEnter, c.stops) << c.name << "/" << c.tag;
        EXPECT_EQ(Driving(car), !c.stops) << c.name << "/" << c.tag;
    }
}

TEST_F(TrafficFixture, PlayerKeepsItStoppedUntilHeLeavesAndTheFirstOfTwoToLeaveRestartsIt) {
    GameObject* car = Vehicle("Car", false);
    engine.Step(1 / 60.f);
    Collider* bike = Intruder("collider_01");
    Collider* dog = Intruder("DobermannLP");
    TrafficTrigger* t = TriggerOf(car);

    t->OnTriggerEnter(bike);
    // Ten seconds is well past the four after which a stop for a vehicle ends, so a stop for the
    // player has no such timer.
    engine.Advance(10);
    EXPECT_FALSE(Driving(car));
    t->OnTriggerEnter(dog);
    t->OnTriggerExit(bike);  // one flag, not a count: the dog still inside does not hold it
    EXPECT_TRUE(Driving(car));
    EXPECT_FALSE(t->isTriggeredEnter);
    // An exit that finds the flag already cleared must leave the car driving.
    t->OnTriggerExit(dog);
    EXPECT_TRUE(Driving(car));
}

TEST_F(TrafficFixture, AVehicleInFrontHoldsItForFourSecondsAndThatResumeAlsoRestartsItForThePlayer) {
    GameObject* car = Vehicle("Car", false);
    engine.Step(1 / 60.f);
    TrafficTrigger* t = TriggerOf(car);
    t->OnTriggerEnter(Intruder("Car 7", "traffic"));
    engine.Advance(2);
    t->OnTriggerEnter(Intruder("FPS Player"));  // the player steps in while the 4 s run
    // 2 + 1.9 = 3.9 s since the first vehicle entered, just short of the four; the next 0.2 s
    // makes 4.1. The player's entry at 2 s neither restarts nor cancels the wait.
    engine.Advance(1.9f);
    EXPECT_FALSE(Driving(car));
    engine.Advance(0.2f);
    EXPECT_TRUE(Driving(car));
    EXPECT_TRUE(t->isTriggeredEnter);  // moving again, but still counted as stopped until an exit

    // Once an exit has cleared the flag, a late resume leaves the vehicle alone.
    t->OnTriggerExit(Intruder("Car 7", "traffic"));
    // Switched off by hand so that a resume which still acted would show up as an enabled
    // follower.
    Drive(car)->SetEnabled(false);
    t->ResumeFunction();
    EXPECT_FALSE(Drive(car)->enabled());
}

TEST_F(TrafficFixture, OnlyABusTaggedBustyresStopsItsMiddleWheels) {
    GameObject* bus = Vehicle("Bus", true);
    GameObject* odd = Vehicle("Long car", true);
    odd->tag = "traffic";  // six wheels, but not a bus by its tag
    engine.Step(1 / 60.f);
    for (GameObject* v : {bus, odd}) TriggerOf(v)->OnTriggerEnter(Intruder("collider_01"));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(WheelSpins(bus, i)) << i;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(WheelSpins(odd, i)) << i;
    EXPECT_TRUE(WheelSpins(odd, 4));
    EXPECT_TRUE(WheelSpins(odd, 5));
    // Body and root carry different tags: bus is the one that makes other vehicles stop, bustyres
    // the one that makes this vehicle stop all six wheels.
    EXPECT_EQ(bus->FindChild("Body")->tag, "bus");
    EXPECT_EQ(bus->tag, "bustyres");
}

TEST_F(TrafficFixture, TwoCarsNoseToTailDoNotWaitForGood) {
    // The player stands in front of the lead car for the whole test.
    GameObject* player = scene.CreateObject("FPS Player");
    // The box fills z = 13.5 to 14.5 on the line both cars drive along, so the lead car meets the
    // player and the follower, starting 20 behind, meets the lead car.
    player->transform.localPosition = {0, 1, 14};
    player->AddComponent<BoxCollider>()->size = {1, 2, 1};
    GameObject* lead = Vehicle("Car 0", false, {0, 0, 0});
    GameObject* follower = Vehicle("Car 1", false, {0, 0, -20});

    // Gives up after 600 frames, which is 10 s, so a follower that never stops fails the assertion
    // below instead of hanging the test.
    int frames = 0;
    while (Driving(follower) && frames++ < 600) engine.Step(1 / 60.f);
    ASSERT_FALSE(Driving(follower)) << "the second car never reached the first";
    EXPECT_FALSE(Driving(lead));
    const float stoppedAt = follower->transform.position().z;

    // The follower stopped on the last frame of the loop: 3.9 s later it still waits, and at 4.2 s
    // it has resumed.
    engine.Advance(3.9f);
    EXPECT_FALSE(Driving(follower));
    engine.Advance(0.3f);
    EXPECT_TRUE(Driving(follower));
    engine.Advance(0.5f);
    // At 4.7 s it must be more than 2 units further on, so the lead car, still standing there, has
    // not stopped it again at once.
    EXPECT_GT(follower->transform.position().z, stoppedAt + 2);
    EXPECT_FALSE(Driving(lead));  // the player is still there
}

TEST(TrafficLoops, LanesKeepToTheRightOfTravelAndTheCityHasEnoughVehicles) {
    // Clockwise round a square seen from above: the right-hand lane is the inner one.
    auto lane = game::world::LaneOf({{-10, 0, 10}, {10, 0, 10}, {10, 0, -10}, {-10, 0, -10}}, 2);
    // The corner moves 2 to the right of both edges that meet in it: x from -10 to -8 and z from
    // 10 to 8, toward the centre. The opposite corner moves inward the same way.
    EXPECT_EQ(lane[0], Vec3(-8, 0, 8));
    EXPECT_EQ(lane[2], Vec3(8, 0, -8));

    int cars = 0, buses = 0;
    for (const auto& loop : game::world::CityTrafficLoops()) {
        cars += loop.cars;
        buses += loop.buses;
    }
    EXPECT_GE(cars, 12);
    EXPECT_GE(buses, 3);
}

TEST_F(TrafficFixture, NoVehicleStartsNearAKeptClearPoint) {
    std::vector<Vec3> keep{{-100, 0, 100}, {0, 0, 100}, {100, 0, 0}};
    GameObject* t = game::world::BuildTraffic(scene, game::world::CityTrafficLoops(), keep);
    engine.Step(1 / 60.f);
    int vehicles = 0;
    for (const auto& child : t->children()) {
        // Only children with a follower count as vehicles; the others are passed over.
        if (!child->GetComponent<kits::SplineFollower>()) continue;
        ++vehicles;
        for (const Vec3& k : keep)
            EXPECT_GE(glm::distance(child->transform.position(), k), game::world::kKeepClearRadius) << child->name;
    }
    // 12 cars and 3 buses, the minimum from the test above, make 15. Keeping points clear must not
    // thin the traffic below that, and the check also fails if the loop found no vehicles.
    EXPECT_GE(vehicles, 15);
}

}  // namespace
