#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/ui.h"
#include "kits/fps/fps_builder.h"

using namespace k9;
using namespace k9::kits;

namespace {

struct DeathFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    FpsPlayerRig rig;
    int hookCalls = 0;
    double hookAt = -1;

    DeathFixture() {
        AudioSystem::Get().SetBackend(nullptr);
        rig = BuildFpsPlayer(scene, {.active = true});
        rig.fade->onFadeComplete = [this] {
            ++hookCalls;
            hookAt = Time::time;
        };
        engine.Step(1 / 60.f);
    }
};

TEST_F(DeathFixture, FadeToBlackReachesItsHookOnceAfterItsLengthThenHidesTheOverlay) {
    rig.health->ApplyDamage(60);
    EXPECT_FALSE(rig.health->dead());
    double diedAt = Time::time;
    rig.health->ApplyDamage(60);
    ASSERT_TRUE(rig.health->dead());
    EXPECT_TRUE(rig.health->deathSound->isPlaying());
    EXPECT_FALSE(rig.controller->enabled());
    EXPECT_FALSE(rig.weapons->enabled());
    EXPECT_TRUE(rig.fadeOverlay->activeSelf());

    engine.Advance(0.6f);
    Color half = rig.fadeOverlay->GetComponent<Image>()->color;
    EXPECT_NEAR(half.a, 0.5f, 0.05f);
    EXPECT_EQ(half.r, 0.0f);
    EXPECT_EQ(hookCalls, 0);

    engine.Advance(0.55f);
    EXPECT_EQ(hookCalls, 0);
    engine.Advance(0.1f);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_NEAR(hookAt - diedAt, 1.2, 2.5 / 60);
    EXPECT_FLOAT_EQ(rig.fade->color().a, 1.0f);

    rig.health->ApplyDamage(50);  // already dead: nothing starts again
    engine.Advance(0.85f);
    EXPECT_TRUE(rig.fadeOverlay->activeSelf());
    engine.Advance(0.2f);
    EXPECT_FALSE(rig.fadeOverlay->activeSelf());
    engine.Advance(2.0f);
    EXPECT_EQ(hookCalls, 1);
}

// Frame steps summed in floats fall a hair short of the length (72 steps of
// 1/60 s make 1.1999996 s); the fade must still end on the step that reaches it.
TEST_F(DeathFixture, FadeEndsOnTheStepThatReachesItsLength) {
    const struct {
        float length;
        int fps;
        int frames;  // from the one it starts in to the one its hook runs in, the frame after it reaches its length
    } cases[] = {
        {1.2f, 60, 73}, {1.2f, 30, 37}, {0.5f, 60, 31}, {1.2f - 0.004f, 60, 73}, {1.2f + 0.004f, 60, 74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " s at " << c.fps << " FPS");
        const float step = 1.0f / float(c.fps);
        engine.Step(step);
        hookCalls = 0;
        rig.fade->StartFade({0, 0, 0, 1}, c.length, true);
        int frames = 1;
        while (hookCalls == 0 && frames < 1000) {
            engine.Step(step);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_FLOAT_EQ(rig.fade->color().a, 1.0f);
    }
}

}  // namespace
