/*
 * Checks that trigger overlaps are announced once when they begin and once when they end, in a
 * fixed order and to the right objects. Journals on both sides write to one log, and tests compare
 * it after each change. Covered are the ways a collider can leave, callbacks that alter the scene
 * while pairs are being announced, and scenes or engines that come and go. The final test replaces
 * the log with a set of open pairs and compares it, frame by frame, with a direct overlap test of
 * all pairs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "tests/engine/physics/physics_fixture.h"

namespace k9::testing {
namespace {

using Triggers = PhysicsFixture;

TEST_F(Triggers, EnterAndExitReachBothObjectsOncePerOverlap) {
    SphereCollider* gate = Sphere("gate", {0, 0, 0}, 1, true);
    BoxCollider* bike = Box("bike", {10, 0, 0}, {1, 1, 1});
    Listen(gate->gameObject());
    Listen(bike->gameObject());
    Step();
    EXPECT_TRUE(Take().empty());

    // The bike's near face is now at 1.4 - 0.5 = 0.9, inside the gate's radius of 1. At 1.6 below
    // it is at 1.1, just outside.
    bike->transform().localPosition = {1.4f, 0, 0};
    Step();
    // The trigger's object hears first, then the other one; exits follow the same order.
    EXPECT_EQ(Take(), (Lines{"gate+bike", "bike+gate"}));
    Step(3);
    EXPECT_TRUE(Take().empty()) << "staying inside reports nothing more";

    bike->transform().localPosition = {1.6f, 0, 0};
    Step();
    EXPECT_EQ(Take(), (Lines{"gate-bike", "bike-gate"}));
}

// The spheres are 1 m apart with radii of 1, and the boxes 0.5 m apart with half sizes of 1, so
// both couples overlap and only the trigger flag tells them apart. The second step shows that the
// pair is not announced again from the other trigger's side.
TEST_F(Triggers, TwoTriggersMakeOnePairAndSolidsAmongThemselvesNone) {
    Listen(Sphere("a", {0, 0, 0}, 1, true)->gameObject());
    Listen(Sphere("b", {1, 0, 0}, 1, true)->gameObject());
    Listen(Box("wall", {20, 0, 0}, {2, 2, 2})->gameObject());
    Listen(Box("crate", {20.5f, 0, 0}, {2, 2, 2})->gameObject());
    Step(2);
    EXPECT_EQ(Take(), (Lines{"a+b", "b+a"}));
}

TEST_F(Triggers, DisabledComponentsStillHearTheirObjectsTriggers) {
    SphereCollider* gate = Sphere("gate", {0, 0, 0}, 1, true);
    BoxCollider* car = Box("car", {0.5f, 0, 0}, {1, 1, 1});
    // Switches off the journal, not the collider, so the overlap itself is untouched.
    Listen(gate->gameObject())->SetEnabled(false);
    Listen(car->gameObject())->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Lines{"gate+car", "car+gate"}));
    car->transform().localPosition = {5, 0, 0};
    Step();
    EXPECT_EQ(Take(), (Lines{"gate-car", "car-gate"}));
}

// Ending an overlap from either side, by every way a collider can leave.
struct LeaveCase {
    const char* what;
    bool onTrigger;                          // act on the trigger's object instead of the solid one
    std::function<void(GameObject*)> leave;  // applied to that object
    bool needsFrame;                         // removal lands at the end of a frame
    // An object that is deactivated or destroyed does not hear its own exit, so only the other
    // side's line is listed. If just the collider goes, the object is still there and both lines
    // appear.
    Lines expected;
};

class OverlapEnds : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(OverlapEnds, ExitIsReportedOnceAndNothingFollows) {
    const LeaveCase& c = GetParam();
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 2, true);
    CapsuleCollider* bike = Capsule("bike", {1, 0, 0}, 0.5f, 2);
    Listen(zone->gameObject());
    Listen(bike->gameObject());
    Step();
    // Also empties the log, so that what is read later can only come from the leaving.
    ASSERT_EQ(Take(), (Lines{"zone+bike", "bike+zone"}));

    c.leave(c.onTrigger ? zone->gameObject() : bike->gameObject());
    // Without a frame to wait for, the exit must already have been reported inside the leave call:
    // no step runs before the log is read.
    if (c.needsFrame) {
        EXPECT_TRUE(log.empty()) << c.what << ": removal waits for the end of the frame";
        Step();
    }
    EXPECT_EQ(Take(), c.expected) << c.what;
    Step(3);
    EXPECT_TRUE(Take().empty()) << c.what;
}

// Each way of leaving is tried on the solid side and on the trigger side. Switching off or
// removing a collider gives two lines, while deactivating or removing an object gives one, from
// whichever object stays.
INSTANTIATE_TEST_SUITE_P(
    Triggers, OverlapEnds,
    ::testing::Values(
        LeaveCase{"solid collider switched off",
                  false,
                  [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
                  false,
                  {"zone-bike", "bike-zone"}},
        LeaveCase{"solid object deactivated", false, [](GameObject* g) { g->SetActive(false); }, false, {"zone-bike"}},
        LeaveCase{"solid object removed", false, [](GameObject* g) { Destroy(g); }, true, {"zone-bike"}},
        LeaveCase{"solid collider removed",
                  false,
                  [](GameObject* g) { Destroy(g->GetComponent<Collider>()); },
                  true,
                  {"zone-bike", "bike-zone"}},
        LeaveCase{"trigger switched off",
                  true,
                  [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
                  false,
                  {"zone-bike", "bike-zone"}},
        LeaveCase{"trigger object deactivated", true, [](GameObject* g) { g->SetActive(false); }, false, {"bike-zone"}},
        LeaveCase{"trigger object removed", true, [](GameObject* g) { Destroy(g); }, true, {"bike-zone"}},
        LeaveCase{"trigger's parent deactivated",
                  true,
                  [](GameObject* g) {
                      // Re-parent under a holder first, then switch the holder off.
                      GameObject* holder = g->scene()->CreateObject("holder");
                      g->SetParent(holder);
                      // The trigger object itself is never switched off, so the exit has to follow
                      // from the state of its ancestor.
                      holder->SetActive(false);
                  },
                  false,
                  {"bike-zone"}}),
    [](const auto& info) {
        std::string n = info.param.what;
        // Test names may hold only letters, digits and underscores, so the spaces and the
        // apostrophe in the labels are replaced.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Triggers, SwitchedBackOnInsideEntersAgain) {
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 2, true);
    BoxCollider* bike = Box("bike", {0, 0, 0}, {1, 1, 1});
    Listen(zone->gameObject());
    Step();
    bike->SetEnabled(false);
    // Off and on again between two steps still counts as leaving: the exit is logged and the next
    // step enters afresh. Only the zone has a journal, and the log was not emptied after the first
    // step, so all three lines appear.
    bike->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"zone+bike", "zone-bike", "zone+bike"}));
}

TEST_F(Triggers, CallbackThatSwitchesOffAnotherColliderCancelsItsPendingEnter) {
    SphereCollider* zone = Sphere("zone", {0, 0, 0}, 3, true);
    BoxCollider* first = Box("first", {1, 0, 0}, {1, 1, 1});
    BoxCollider* second = Box("second", {-1, 0, 0}, {1, 1, 1});
    Listen(first->gameObject());
    Listen(second->gameObject());
    Listen(zone->gameObject())->onEnter = [&](Collider* other) {
        // Both boxes lie within the zone's radius of 3 and begin in the same step, so the second
        // pair is already waiting when this runs.
        if (other == first) second->SetEnabled(false);
    };
    Step();
    // The second pair was found in the same pass but ended before its turn: it never began.
    EXPECT_EQ(Take(), (Lines{"zone+first", "first+zone"}));
    Step(2);
    // No exit either, because an enter was never announced for that pair.
    EXPECT_TRUE(Take().empty());
}

TEST_F(Triggers, CallbackThatRemovesTheOtherObjectLeavesNothingDangling) {
    SphereCollider* mine = Sphere("mine", {0, 0, 0}, 1, true);
    // Destroy only marks the walker here; its collider leaves at the end of the frame. That is why
    // all three enters come before the first exit.
    Listen(mine->gameObject())->onEnter = [](Collider* other) { Destroy(other->gameObject()); };
    for (int i = 0; i < 3; ++i)
        Listen(Sphere("walker" + std::to_string(i), {0.5f * float(i), 0, 0}, 0.3f)->gameObject());
    Step();
    // The walkers are on their way out once the mine has answered, so they hear nothing themselves.
    EXPECT_EQ(Take(),
              (Lines{"mine+walker0", "mine+walker1", "mine+walker2", "mine-walker0", "mine-walker1", "mine-walker2"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
    // Only the mine's own collider is still registered, so the walkers' colliders have left the
    // world too.
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1u);
}

TEST_F(Triggers, SceneChangeTellsOnlyWhatStays) {
    SphereCollider* checkpoint = Sphere("checkpoint", {0, 0, 0}, 2, true);
    SphereCollider* dog = Sphere("dog", {0.5f, 0, 0}, 0.5f);
    Listen(checkpoint->gameObject());
    Listen(dog->gameObject());
    // The dog survives the change of scene and the checkpoint does not, so the dog alone is left
    // to hear the exit.
    DontDestroyOnLoad(dog->gameObject());
    Step();
    ASSERT_EQ(Take().size(), 2u);
    engine.NewEmptyScene("Next");
    // Read without a step in between: the exit is reported while the new scene is being made.
    EXPECT_EQ(Take(), (Lines{"dog-checkpoint"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
}

// Uses no fixture, because each round needs an engine that is built and torn down within the loop.
// PhysicsWorld::Get is reached without naming an engine, so the second round would show colliders
// or pairs left over from the first.
TEST(TriggersAcrossEngines, AFreshEngineGetsAWorkingWorld) {
    for (int round = 0; round < 2; ++round) {
        // Declared before the engine so that it is destroyed after it, as exits may still be
        // written during teardown.
        std::vector<std::string> log;
        Engine engine;
        Scene& s = engine.NewEmptyScene();
        GameObject* a = s.CreateObject("a");
        a->AddComponent<SphereCollider>()->isTrigger = true;
        a->AddComponent<TriggerJournal>()->log = &log;
        GameObject* b = s.CreateObject("b");
        b->AddComponent<SphereCollider>();
        engine.Step(1 / 60.f);
        EXPECT_EQ(log, (Lines{"a+b"})) << "round " << round;
        EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 2u);
    }
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 0u) << "every collider left with its engine";
}

// Many shapes of every kind and size wander about; the pairs the callbacks
// announce must always be exactly the pairs that overlap. Long strides carry
// shapes out of their padded boxes every frame; short ones keep most inside,
// where pairs begin and end without the grid being asked again. Trigger flags
// flip and colliders switch off and on along the way.
TEST_F(Triggers, AnnouncedPairsMatchEveryOverlapWhileShapesWander) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-40, 40), unit(0, 1);
    std::vector<Collider*> all;
    // Holds the overlaps now open as (receiver, other). Each pair is in it twice, once from either
    // side.
    std::set<std::pair<std::string, std::string>> announced;
    struct Tally : Component {
        std::set<std::pair<std::string, std::string>>* pairs = nullptr;
        // insert reports false if the entry was already there, so a repeated enter fails at once;
        // erase returning 0 below does the same for an exit without an enter.
        void OnTriggerEnter(Collider* o) override { EXPECT_TRUE(pairs->insert({name(), o->name()}).second); }
        void OnTriggerExit(Collider* o) override { EXPECT_EQ(pairs->erase({name(), o->name()}), 1u); }
    };
    for (int i = 0; i < 300; ++i) {
        // Sizes from a fifth of a metre to a building, so every grid level is used.
        float size = 0.2f * std::pow(200.0f, unit(rng));
        Vec3 at(pos(rng), pos(rng) * 0.25f, pos(rng));
        // Boxes start solid, spheres and capsules as triggers, so a third of the shapes can pair
        // only with the others until flags flip.
        bool trigger = i % 3 != 0;
        std::string name = "c" + std::to_string(i);
        Collider* c;
        switch (i % 3) {
            case 0: c = Box(name, at, Vec3(size, size * 0.5f, size * 1.5f), trigger); break;
            case 1: c = Sphere(name, at, size * 0.5f, trigger); break;
            default: c = Capsule(name, at, size * 0.3f, size * 1.5f, trigger); break;
        }
        c->transform().SetEulerAngles({unit(rng) * 360, unit(rng) * 360, unit(rng) * 360});
        c->gameObject()->AddComponent<Tally>()->pairs = &announced;
        all.push_back(c);
    }
    for (int frame = 0; frame < 120; ++frame) {
        // Each axis moves by up to half a stride a frame: 1.5 m for the first 40 frames, then 0.15
        // m. Turning slows along with it, from at most 30 degrees a frame to 3.
        const float stride = frame < 40 ? 3.0f : 0.3f;
        for (Collider* c : all) {
            c->transform().localPosition += Vec3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) * stride;
            c->transform().Rotate({unit(rng) * 10 * stride, 0, 0});
        }
        // Done before the step, so the step has to settle moves, flag changes and switches
        // together. Both draws may pick the same collider.
        if (frame % 5 == 0) {
            Collider* flip = all[size_t(rng() % all.size())];
            flip->isTrigger = !flip->isTrigger;
            Collider* toggle = all[size_t(rng() % all.size())];
            toggle->SetEnabled(!toggle->enabled());
        }
        Step();
        std::set<std::pair<std::string, std::string>> truth;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                // Two solids make no pair, so clearing the flag on the only trigger of an
                // overlapping pair must end it.
                if (!all[i]->isTrigger && !all[j]->isTrigger) continue;
                if (!all[i]->enabled() || !all[j]->enabled()) continue;
                // The trigger (or the earlier of two) is the first operand, as in the world.
                Collider* a = all[i]->isTrigger ? all[i] : all[j];
                Collider* b = a == all[i] ? all[j] : all[i];
                // Uses the shapes as they stand after the step, the same poses the callbacks were
                // based on.
                if (!Overlaps(a->worldShape(), b->worldShape())) continue;
                truth.insert({a->name(), b->name()});
                truth.insert({b->name(), a->name()});
            }
        // The announced set carries over from frame to frame, so a missed or extra callback would
        // spoil later frames as well; the assert stops at the first one that differs.
        ASSERT_EQ(announced, truth) << "frame " << frame;
    }
    // With two entries a pair, this asks for more than ten open overlaps at the end, so that the
    // match is not one of near-empty sets.
    EXPECT_GT(announced.size(), 20u) << "the scene should keep a fair number of overlaps";
}

}  // namespace
}  // namespace k9::testing
