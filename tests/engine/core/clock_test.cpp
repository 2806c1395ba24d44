/*
 * Pins down, frame by frame, when timers and coroutines run, how scenes load in the background,
 * and how types are created by name. The clock tests use a component that notes the frame number
 * of whatever it does, so a test steps the engine and then compares frames. The loading tests
 * register scene builders by name, start a load, and step the engine until the new scene replaces
 * the old one. The build list is global, so they clear it before and after use.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/core.h"

using namespace k9;

namespace {

class Clocked : public Component {
public:
    std::vector<std::pair<int, std::string>> events;  // frame, what
    // Stores the frame along with the name, which turns the order and delay of events into plain
    // numbers.
    void Mark(const std::string& what) { events.emplace_back(Time::frameCount, what); }
    void Fire() { Mark("timer"); }

    // Goes through a frame wait, a game time wait and a real time wait in turn. Each begins on the
    // frame where the one before ended, so the delays add up.
    Coroutine Waits(float gameSeconds, float realSeconds) {
        Mark("begin");
        co_await WaitForNextFrame{};
        Mark("frame");
        co_await WaitForSeconds{gameSeconds};
        Mark("game");
        co_await WaitForSecondsRealtime{realSeconds};
        Mark("real");
    }
    Coroutine ZeroWait() {
        co_await WaitForSeconds{0};
        Mark("zero");
    }
    // Waits for another coroutine, so the two marks show how long the parent takes to resume after
    // its child ends.
    Coroutine Outer() {
        co_await Inner();
        Mark("outer");
    }
    Coroutine Inner() {
        co_await WaitForSeconds{0.5f};
        Mark("inner");
    }
    // Never finishes by itself, so it stops only when the engine ends it along with its owner.
    Coroutine Forever() {
        for (;;) {
            co_await WaitForNextFrame{};
            Mark("tick");
        }
    }
    // Gives the frame of the first matching event, or -1 if it has not happened yet.
    int Frame(const std::string& what) const {
        for (auto& [f, w] : events)
            if (w == what) return f;
        return -1;
    }
};

struct ClockFixture : ::testing::Test {
    Engine engine;
    Clocked* c = nullptr;
    ClockFixture() {
        Scene& s = engine.NewEmptyScene();
        c = s.CreateObject("clock")->AddComponent<Clocked>();
        // One step is taken up front, so tests begin at frame 1 and their delays count from there.
        engine.Step(1 / 60.f);  // frame 1
    }
};

TEST_F(ClockFixture, TimerFiresAfterGameTimeEvenWhileDisabledOrInactive) {
    c->Invoke(&Clocked::Fire, 0.5f);  // due at 1/60 + 0.5 s: frame 31
    c->SetEnabled(false);
    c->gameObject()->SetActive(false);
    // Reaches frame 30, one short of the due time; the timer may not fire early.
    engine.StepFrames(29);
    EXPECT_EQ(c->Frame("timer"), -1);
    engine.Step(1 / 60.f);
    EXPECT_EQ(c->Frame("timer"), 31);
}

TEST_F(ClockFixture, SpeedZeroHoldsTimersAndGameWaitsButNotRealWaits) {
    c->Invoke(&Clocked::Fire, 0.1f);
    c->StartCoroutine(c->Waits(0.0f, 0.2f));
    Time::timeScale = 0;
    // Sixty frames pass with game time frozen, which ends at frame 61.
    engine.StepFrames(60);
    EXPECT_EQ(c->Frame("timer"), -1);
    EXPECT_EQ(c->Frame("frame"), 2);
    EXPECT_EQ(c->Frame("game"), 3);   // a zero wait needs no clock, only the next frame
    // At 60 frames a second, 0.2 s is 12 frames: 3 + 12 = 15.
    EXPECT_EQ(c->Frame("real"), 15);  // 0.2 s of real time after frame 3
    Time::timeScale = 1;
    engine.StepFrames(6);
    // The timer still needs its full 0.1 s, six frames, once the clock runs again: 61 + 6 = 67.
    EXPECT_EQ(c->Frame("timer"), 67);
}

TEST_F(ClockFixture, ZeroWaitResumesOnTheNextFrameAndNestedSequenceResumesItsParent) {
    c->StartCoroutine(c->ZeroWait());
    c->StartCoroutine(c->Outer());
    engine.Step(1 / 60.f);
    EXPECT_EQ(c->Frame("zero"), 2);
    engine.StepFrames(40);
    // The wait starts at frame 1 and lasts 0.5 s, or 30 frames. The parent resumes one frame after
    // its child has finished.
    EXPECT_EQ(c->Frame("inner"), 31);
    EXPECT_EQ(c->Frame("outer"), 32);
}

TEST_F(ClockFixture, CoroutinesEndWithDeactivationOrRemovalNotWithDisable) {
    c->StartCoroutine(c->Forever());
    engine.StepFrames(2);
    c->SetEnabled(false);
    engine.StepFrames(2);
    EXPECT_EQ(c->events.size(), 4u);  // runs on while only disabled
    c->gameObject()->SetActive(false);
    // Reactivating the object does not bring back the coroutine that deactivation ended, so the
    // event count stays at four.
    c->gameObject()->SetActive(true);
    engine.StepFrames(3);
    EXPECT_EQ(c->events.size(), 4u);
    EXPECT_EQ(engine.coroutineCount(), 0u);

    // The object is active again and can run a new coroutine; this one and the timer are pending
    // when their owner is destroyed.
    c->StartCoroutine(c->Forever());
    c->Invoke(&Clocked::Fire, 0.05f);
    Destroy(c->gameObject());
    engine.StepFrames(10);  // frame and timer die with their owner; ASan checks the frame is freed
    EXPECT_EQ(engine.coroutineCount(), 0u);
}

TEST_F(ClockFixture, CancelInvokeDropsPendingTimers) {
    c->Invoke(&Clocked::Fire, 0.1f);
    EXPECT_TRUE(c->IsInvoking());
    c->CancelInvoke();
    EXPECT_FALSE(c->IsInvoking());
    engine.StepFrames(20);
    EXPECT_EQ(c->Frame("timer"), -1);
}

TEST(SceneLoading, AsyncProgressStopsAtNineTenthsWhileActivationIsHeld) {
    Engine engine;
    SceneManager::ClearBuildList();
    SceneManager::Register("First", [](Scene& s, LoadContext&) { s.CreateObject("first"); });
    SceneManager::Register("Heavy", [](Scene& s, LoadContext& ctx) {
        for (int i = 0; i < 100; ++i) {
            s.CreateObject("obj");
            ctx.ReportProgress(i / 100.0f);
        }
    });
    engine.StartScene("First");
    auto op = SceneManager::LoadSceneAsync("Heavy");
    ASSERT_TRUE(op);
    // Set before the first step, so the load cannot swap the scene in before the hold applies.
    op->allowSceneActivation = false;
    // The build runs on a worker: give it wall-clock time while frames go on.
    for (int i = 0; i < 5000 && op->progress() < 0.9f; ++i) {
        // The loop is bounded, so a load that never gets there fails the checks below instead of
        // hanging the test.
        engine.Step(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Extra frames show that the finished load really waits, with the old scene still active.
    engine.StepFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("first"), nullptr);
    op->allowSceneActivation = true;
    engine.Step(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(GameObject::Find("first"), nullptr);
    EXPECT_EQ(engine.activeScene()->name(), "Heavy");
    SceneManager::ClearBuildList();
}

// A build split into parts: on a loading thread they run back to back; on the main
// thread (the build without threads) one a frame, the progress rising between frames.
TEST(SceneLoading, PartsOfABuildRunInOrderOnAThreadOrAFrameEachOnTheMainThread) {
    for (bool mainThread : {false, true}) {
        SCOPED_TRACE(mainThread ? "main thread" : "loading thread");
        Engine engine;
        engine.mainThreadLoads = mainThread;
        SceneManager::ClearBuildList();
        SceneManager::Register("First", [](Scene& s, LoadContext&) { s.CreateObject("first"); });
        // The builder makes the first object itself and queues three more parts. The part number
        // is captured by value, because the loop has moved on when a part runs; scene and context
        // are captured by reference, so they must outlive the queued parts.
        SceneManager::Register("Parts", [](Scene& s, LoadContext& ctx) {
            s.CreateObject("part0");
            ctx.ReportProgress(0.25f);
            for (int i = 1; i <= 3; ++i)
                ctx.Then([&s, &ctx, i] {
                    s.CreateObject(fmt::format("part{}", i));
                    ctx.ReportProgress(0.25f * float(i + 1));
                });
        });
        engine.StartScene("Parts");  // a start builds at once, parts and all
        ASSERT_EQ(engine.activeScene()->roots().size(), 4u);
        // Goes back to another scene, so that the asynchronous load below has something to
        // replace.
        engine.StartScene("First");

        auto op = SceneManager::LoadSceneAsync("Parts");
        ASSERT_TRUE(op);
        std::vector<float> seen;
        for (int frame = 0; frame < 5000 && !op->isDone(); ++frame) {
            engine.Step(1 / 60.f);
            // Read once after each step, so the list shows the progress a loading screen would see
            // per frame.
            seen.push_back(op->progress());
            if (!mainThread) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(op->isDone());
        const auto& roots = engine.activeScene()->roots();
        ASSERT_EQ(roots.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(roots[size_t(i)]->name, fmt::format("part{}", i));
        // The exact sequence is checked just for the main thread, as a worker's timing varies.
        // Reported progress is scaled by 0.9 until the swap: 0.25, 0.5 and 0.75 become 0.225, 0.45
        // and 0.675, then 1.
        if (mainThread) {
            // The builder, then a part a frame; swapped in with the last part.
            EXPECT_EQ(seen, (std::vector<float>{0.9f * 0.25f, 0.9f * 0.5f, 0.9f * 0.75f, 1.0f}));
            EXPECT_EQ(GameObject::Find("first"), nullptr);
        }
        SceneManager::ClearBuildList();
    }
}

TEST(TypeRegistryTest, CreatesByDottedNameAndRefusesUnknownNames) {
    struct Thing : Reflectable {
        int v = 5;
    };
    TypeRegistry::Register<Thing>("Test.Things.Thing");
    auto t = TypeRegistry::CreateAs<Thing>("Test.Things.Thing");
    ASSERT_TRUE(t);
    // The default value shows that a real object was constructed and not merely allocated.
    EXPECT_EQ(t->v, 5);
    EXPECT_FALSE(TypeRegistry::Create("Test.Things.Missing"));
}

}  // namespace

namespace {

TEST(SceneLoading, AskingAgainForASceneStillLoadingGetsTheSameLoad) {
    Engine engine;
    SceneManager::ClearBuildList();
    // Static, so the builder can count without capturing it, and set to zero again because a
    // static keeps its value if the test is repeated in one process.
    static int builds = 0;
    builds = 0;
    SceneManager::Register("First", [](Scene& s, LoadContext&) { s.CreateObject("first"); });
    SceneManager::Register("Menu", [](Scene& s, LoadContext&) {
        ++builds;
        s.CreateObject("menu");
    });
    engine.StartScene("First");
    engine.synchronousLoads = true;
    auto a = SceneManager::LoadSceneAsync("Menu");
    // Holding the activation keeps the load unfinished while the loop below asks for the same
    // scene again.
    a->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) {
        // Asking again must return the same operation, and the plain load after it must not start
        // another build either.
        EXPECT_EQ(SceneManager::LoadSceneAsync("Menu"), a);
        SceneManager::LoadScene("Menu");
        engine.Step(1 / 60.f);
    }
    a->allowSceneActivation = true;
    engine.StepFrames(3);
    // Twenty further requests during the hold still led to a single build.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(engine.activeScene()->name(), "Menu");
    SceneManager::ClearBuildList();
}

}  // namespace
