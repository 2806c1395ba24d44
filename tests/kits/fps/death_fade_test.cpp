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

}  // namespace
