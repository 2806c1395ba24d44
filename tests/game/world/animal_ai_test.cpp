/*
 * Steps two kinds of guide dog through hand-placed distances and checks speed, animation flags,
 * goal and barking. AnimalAI leads the player to the checkpoint over the navigation system, turns
 * back to fetch him when he falls too far behind, and may hunt a criminal afterwards. DogMovement
 * follows a fixed path instead and only adapts its pace. Each test places dog and player first and
 * then steps the engine, because the first frame already acts on the distance. The level number
 * and the UI instance are globals, which DogScene sets on entry and resets on exit.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/nav/nav_agent.h"
#include "game/level/general.h"
#include "game/level/ui_script.h"
#include "game/world/animal_ai.h"
#include "game/world/dog_movement.h"
#include "game/world/police_dog.h"
#include "kits/spline/spline_follower.h"

using namespace k9;
using game::world::AnimalAI;

namespace {

constexpr float kDt = 1 / 60.f;
constexpr float kMoveSpeed = 2;

// A dog at the origin with the checkpoint far ahead (+z) and a player placed by
// each test; no navigation mesh, so the agent walks straight.
struct DogScene {
    // The order of the members matters: the scene comes out of the engine and the player out of
    // the scene, before the constructor body runs.
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    GameObject* checkpoint = nullptr;
    GameObject* player = scene.CreateObject("Rider");
    GameObject* dog = nullptr;
    AnimalAI* ai = nullptr;
    Animator* anim = nullptr;
    AudioSource* bark = nullptr;

    DogScene() {
        // An engine built where the last one stood may find the navigation system not joined to it yet.
        engine.AddSystem(&NavSystem::Get());
        NavSystem::Get().SetNavMesh(nullptr);
        // In this level the dog has nobody to hunt, so it stays with the checkpoint unless a test
        // picks another level.
        game::General::CurrentLevel = 2;
        game::UIScript::instance.Reset();
        checkpoint = scene.CreateObject("DestinationPoint");
        checkpoint->transform.localPosition = {0, 0, 200};
        dog = scene.CreateObject("DalmatianLP");
        anim = dog->AddComponent<Animator>();
        bark = dog->AddComponent<AudioSource>();
        // Starts off, so that an enabled source later means the dog has begun to bark.
        bark->SetEnabled(false);
        ai = game::world::AddAnimalAI(
            dog, player,
            {.moveSpeed = kMoveSpeed, .runningRange = 10, .walkingRange = 20, .stoppingDist = 30, .followBack = 5});
    }
    ~DogScene() {
        // Both are globals that would otherwise reach the next test, and the instance would refer
        // to a scene that is gone.
        game::General::CurrentLevel = 0;
        game::UIScript::instance.Reset();
    }
    NavMeshAgent& agent() const { return *dog->GetComponent<NavMeshAgent>(); }
    // Measured from where the dog is now, on the side away from the checkpoint. It has to be
    // called again once the dog has moved.
    void PlayerAt(float behind) { player->transform.SetPosition(dog->transform.position() - Vec3(0, 0, behind)); }
    void Wake() {
        ai->SetEnabled(true);
        engine.Step(kDt);
    }
    // One digit per flag in the order idle, walk, run, bark, so "1001" is a dog that stands and
    // barks.
    std::string Bools() const {
        std::string s;
        for (const char* b : {"idle", "walk", "run", "bark"}) s += anim->GetBool(b) ? '1' : '0';
        return s;
    }
};

TEST(AnimalAITest, LeadingBandsByPlayerDistanceEachWithItsOwnEdge) {
    // Upper edges belong to the nearer band: up to 1 it stands, up to 10 it runs at 4.25 * 2 =
    // 8.5, up to 20 it walks at 2, up to 30 it waits, and beyond that it fetches.
    const struct {
        float dist;
        float speed;  // times moveSpeed
        const char* bools;
        bool fetching;
    } cases[] = {
        {1.0f, 0, "1000", false},  {1.01f, 4.25f, "0010", false}, {10, 4.25f, "0010", false},
        {10.5f, 1, "0100", false}, {20, 1, "0100", false},        {25, 0, "1000", false},
        {30, 0, "1000", false},    {30.05f, 1, "0000", true},     {100, 1, "0000", true},
    };
    for (const auto& c : cases) {
        // A new scene for each distance, since the flags set by one band can survive into another.
        DogScene f;
        f.PlayerAt(c.dist);
        f.Wake();
        EXPECT_FLOAT_EQ(f.agent().speed, c.speed * kMoveSpeed)
            << c.dist;  // fetching starts at the base speed set on waking
        EXPECT_EQ(f.Bools(), c.bools) << c.dist;
        EXPECT_EQ(f.ai->followflag, c.fetching) << c.dist;
        // Holds for fetching too: on the first frame the goal is still the checkpoint, and it
        // changes to the player one frame later.
        EXPECT_EQ(f.agent().destination(), f.checkpoint->transform.position()) << c.dist;
    }
}

TEST(AnimalAITest, StandingByThePlayerKeepsWalkAndRunAsTheyWere) {
    DogScene d;
    d.PlayerAt(5);
    d.Wake();
    ASSERT_EQ(d.Bools(), "0010");
    for (int i = 0; i < 30; ++i) {
        // Placed anew on each frame so the distance stays at 0.5 even if the dog moves.
        d.PlayerAt(0.5f);
        d.engine.Step(kDt);
    }
    // Standing sets idle but does not clear run, which was left over from the distance of 5.
    EXPECT_EQ(d.Bools(), "1010");
    EXPECT_EQ(d.agent().speed, 0);
}

TEST(AnimalAITest, FetchesThePlayerUntilWithinFollowBackThenLeadsAgain) {
    DogScene d;
    d.PlayerAt(40);
    d.Wake();
    d.agent().isStopped = true;  // the dog holds still, so the distances set below stay exact
    ASSERT_TRUE(d.ai->followflag);
    d.engine.Step(kDt);
    EXPECT_EQ(d.agent().destination(), d.player->transform.position());
    // The way back is run at 3 * 2 = 6.
    EXPECT_FLOAT_EQ(d.agent().speed, 3 * kMoveSpeed);
    EXPECT_EQ(d.Bools(), "0010");

    // Still exactly followBack away: keeps running back.
    d.PlayerAt(5);
    d.engine.Step(kDt);
    EXPECT_TRUE(d.ai->followflag);
    d.PlayerAt(4.5f);
    d.engine.Step(kDt);
    EXPECT_FALSE(d.ai->followflag);
    // The flag drops in one frame and the checkpoint becomes the goal again in the next. At 4.5
    // the player is within the running band, hence 4.25 times the base speed.
    d.engine.Step(kDt);
    EXPECT_EQ(d.agent().destination(), d.checkpoint->transform.position());
    EXPECT_FLOAT_EQ(d.agent().speed, 4.25f * kMoveSpeed);
}

TEST(AnimalAITest, ArrivalStopsAndBarksButStaysSilentOnceTheLevelIsWon) {
    for (bool won : {false, true}) {
        DogScene f;
        GameObject* controller = f.scene.CreateObject("GameController");
        controller->SetActive(false);  // its fields only; no level set-up
        auto* ui = controller->AddComponent<game::UIScript>();
        ui->successFlag = won;
        game::UIScript::instance = ui;

        // A gap of 4.4 is just inside the arrival distance of 4.5, so the waking frame already
        // counts as an arrival.
        f.dog->transform.SetPosition(f.checkpoint->transform.position() - Vec3(0, 0, 4.4f));
        f.PlayerAt(3);
        f.Wake();
        EXPECT_TRUE(f.ai->reachedFlag);
        EXPECT_TRUE(f.ai->chaseAgainFlag);
        EXPECT_EQ(f.Bools(), "1001");
        EXPECT_EQ(f.agent().speed, 0);
        EXPECT_EQ(f.bark->enabled(), !won) << "won " << won;
    }
}

TEST(AnimalAITest, ArrivesOnlyInsideFourAndAHalfUnitsOfTheGoal) {
    // The edge itself does not count. 200 - 4.5 = 195.5 is exact in a float, so the middle case
    // really tests the boundary.
    for (auto [gap, arrives] : {std::pair{4.45f, true}, {4.5f, false}, {4.55f, false}}) {
        SCOPED_TRACE(gap);
        DogScene d;
        d.agent().isStopped = true;  // the gap stays exact for the frame
        d.dog->transform.SetPosition(d.checkpoint->transform.position() - Vec3(0, 0, gap));
        d.PlayerAt(3);
        d.Wake();
        EXPECT_EQ(d.ai->reachedFlag, arrives);
        EXPECT_EQ(d.ai->chaseAgainFlag, arrives);
    }
}

TEST(AnimalAITest, InLevelTwoItBarksAtTheCheckpointAgainEveryThreeQuartersOfASecond) {
    DogScene d;
    game::General::CurrentLevel = 2;
    GameObject* kidnapper = d.scene.CreateObject("Kidnapper");
    kidnapper->tag = "kidnapper";  // not hunted in this level
    d.dog->transform.SetPosition(d.checkpoint->transform.position() - Vec3(0, 0, 3));
    d.PlayerAt(3);
    d.Wake();
    // The waking frame made the first arrival, so counting starts at 1 with the flag taken as
    // already set.
    int arrivals = 1;
    bool was = true;
    for (int i = 0; i < 179; ++i) {  // three seconds in all
        d.engine.Step(kDt);
        // Counts only the change from not reached to reached, not the frames spent waiting.
        if (d.ai->reachedFlag && !was) ++arrivals;
        was = d.ai->reachedFlag;
        EXPECT_EQ(d.ai->destinationPoint.get(), d.checkpoint);
    }
    // A round takes 46 frames, so arrivals fall on frames 0, 46, 92 and 138; the next would be
    // 184, beyond the 180 stepped here.
    EXPECT_EQ(arrivals, 4);  // 0, 0.77, 1.53 and 2.3 s: each wait is 0.75 s and a frame
}

TEST(AnimalAITest, HuntsTheLevelsCriminalAfterTheCheckpoint) {
    // Levels 12 and 13 belong to the second round and hunt as 4 and 5 do.
    const struct {
        int level;
        const char* tag;
    } cases[] = {{0, "kidnapper"}, {4, "suicidebomber"}, {13, "kidnapper"}, {12, "suicidebomber"}};
    for (const auto& c : cases) {
        DogScene f;
        game::General::CurrentLevel = c.level;
        GameObject* kidnapper = f.scene.CreateObject("Kidnapper");
        kidnapper->tag = "kidnapper";
        // The two men stand 80 units apart on either side of the checkpoint, and both are present
        // each time, so the dog has to choose by the level.
        kidnapper->transform.localPosition = {40, 0, 200};
        GameObject* bomber = f.scene.CreateObject("Bomber");
        bomber->tag = "suicidebomber";
        bomber->transform.localPosition = {-40, 0, 200};
        GameObject* criminal = std::string(c.tag) == "kidnapper" ? kidnapper : bomber;

        f.dog->transform.SetPosition(f.checkpoint->transform.position() - Vec3(0, 0, 2));
        f.PlayerAt(3);
        f.Wake();
        // Stops just short of the 0.75 s wait; the 0.02 s below carries it past.
        f.engine.Advance(0.74f);
        EXPECT_TRUE(f.ai->reachedFlag) << c.level;
        f.engine.Advance(0.02f);
        EXPECT_EQ(f.ai->destinationPoint.get(), criminal) << c.level;
        EXPECT_FALSE(f.ai->reachedFlag);
        EXPECT_FALSE(f.bark->enabled());
        EXPECT_EQ(f.Bools(), "0010");
        EXPECT_FLOAT_EQ(f.agent().speed, 3.25f * kMoveSpeed);

        // He walks off; the dog keeps after him and stands barking once close.
        criminal->transform.localPosition += Vec3(0, 0, 10);
        // At 3.25 * 2 = 6.5 a second, eight seconds allow 52 units. He is about 41.8 away, 40 to
        // the side and 12 ahead, so there is time to close in.
        f.engine.Advance(8);
        EXPECT_LT(glm::distance(f.dog->transform.position(), criminal->transform.position()), 4.6f) << c.level;
        EXPECT_TRUE(f.ai->chaseAgainFlag);
    }
}

// A path dog: the partner builder's dog with a straight 40 m path along +x.
struct PathDogScene {
    // The members below build on each other in this order: engine, scene, level and player, then
    // the dog and the components looked up on it.
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    GameObject* level = scene.CreateObject("Level (8)");
    GameObject* player = scene.CreateObject("Rider");
    GameObject* dog = game::world::AddPartnerDog(level, player, {{0, 0, 0}, {40, 0, 0}});
    game::world::DogMovement* movement = dog->GetComponent<game::world::DogMovement>();
    kits::SplineFollower* path = dog->GetComponent<kits::SplineFollower>();
    Animator* anim = dog->GetComponent<Animator>();
};

TEST(DogMovementTest, PacesItselfByThePlayerDistance) {
    // 1.5 and 20 both belong to running and 30 still to walking; at 1 and at 30.5 the dog pauses
    // on its path.
    const struct {
        float dist;
        float speed;
        bool paused;
        bool idle, walk, run;
    } cases[] = {{1, 0, true, true, false, false},      {1.5f, 3.5f, false, false, false, true},
                 {20, 3.5f, false, false, false, true}, {20.5f, 0.5f, false, false, true, false},
                 {30, 0.5f, false, false, true, false}, {30.5f, 0, true, true, false, false}};
    for (const auto& c : cases) {
        PathDogScene f;
        // Set off to the side of the path, with the dog still at its start, so the distance is
        // exactly the number in the table.
        f.player->transform.localPosition = {0, 0, -c.dist};
        LogCapture logs;
        f.engine.Step(kDt);
        EXPECT_FLOAT_EQ(f.path->speed, c.speed) << c.dist;
        EXPECT_EQ(f.path->paused(), c.paused) << c.dist;
        EXPECT_EQ(f.anim->GetBool("idle"), c.idle) << c.dist;
        EXPECT_EQ(f.anim->GetBool("walk"), c.walk) << c.dist;
        EXPECT_EQ(f.anim->GetBool("run"), c.run) << c.dist;
        // The distances are whole or half numbers, exact in a float, so the logged text matches
        // digit for digit.
        EXPECT_TRUE(logs.Contains(fmt::format("Dist : {}", c.dist))) << c.dist;
    }
}

TEST(DogMovementTest, BarksAndStaysAtTheEndOfItsPath) {
    PathDogScene d;
    // 40 units at 3.5 a second take about 11.4 s, so the limit of 900 frames, or 15 s, only ends a
    // run that has gone wrong.
    for (int i = 0; i < 60 * 15 && !d.movement->pathFlag; ++i) {
        // Five units behind is within the running band, so the dog does not slow down or pause on
        // the way.
        d.player->transform.SetPosition(d.dog->transform.position() - Vec3(5, 0, 0));
        d.engine.Step(kDt);
    }
    ASSERT_TRUE(d.movement->pathFlag);
    EXPECT_TRUE(d.anim->GetBool("bark"));
    EXPECT_TRUE(d.anim->GetBool("idle"));
    EXPECT_EQ(d.path->speed, 0);
    // The player walking up close or away changes nothing now.
    d.player->transform.SetPosition(d.dog->transform.position() - Vec3(3, 0, 0));
    d.engine.Advance(1);
    EXPECT_EQ(d.path->speed, 0);
    EXPECT_NEAR(d.dog->transform.position().x, 40, 0.01f);
}

}  // namespace
