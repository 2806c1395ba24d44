/*
 * Runs the rotation and position tweens in simulated time and checks that they move their object
 * at the set rate and leave it alone once disabled or destroyed.
 */
#include <gtest/gtest.h>

#include "kits/tween/position_tween.h"
#include "kits/tween/rotation_tween.h"

using namespace k9;
using namespace k9::kits;

namespace {

TEST(RotationTweenTest, SpinsAtItsRateOnlyWhileEnabled) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    GameObject* wheel = s.CreateObject("wheel");
    auto* spin = wheel->AddComponent<RotationTween>();
    spin->axis = {0, 1, 0};
    spin->degreesPerSecond = 90;
    engine.Advance(1.0f);
    // One frame at 60 per second turns the wheel 1.5 degrees, so the tolerance of 2 forgives a
    // frame more or less.
    EXPECT_NEAR(wheel->transform.localEulerAngles().y, 90.0f, 2.0f);
    spin->SetEnabled(false);
    engine.Advance(1.0f);
    EXPECT_NEAR(wheel->transform.localEulerAngles().y, 90.0f, 2.0f);
}

TEST(PositionTweenTest, PingPongsBetweenItsEndsAndHoldsWhenSwitchedOff) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    GameObject* gun = s.CreateObject("gun");
    auto* tw = gun->AddComponent<PositionTween>();
    tw->from = {0, 0, 0};
    tw->to = {0, 1, 0};
    tw->duration = 1;
    engine.Advance(1.0f);
    EXPECT_NEAR(gun->transform.localPosition.y, 1.0f, 0.02f);
    // 1.5 s in total is half way through the return leg, hence y = 0.5.
    engine.Advance(0.5f);
    EXPECT_NEAR(gun->transform.localPosition.y, 0.5f, 0.05f);
    engine.Advance(0.5f);
    EXPECT_NEAR(gun->transform.localPosition.y, 0.0f, 0.02f);
    tw->SetEnabled(false);
    engine.Advance(0.5f);
    EXPECT_NEAR(gun->transform.localPosition.y, 0.0f, 0.02f);
    // Removing the component (the shop does) leaves the model where it is.
    tw->SetEnabled(true);
    // The tween is removed in mid-travel, so a snap to either end would show.
    engine.Advance(0.25f);
    Destroy(tw);
    engine.Step(1 / 60.f);  // removal lands at the end of this frame
    // Read after the step, because the tween may still move the object during the frame in which
    // it is destroyed.
    float y = gun->transform.localPosition.y;
    engine.Advance(0.5f);
    EXPECT_FLOAT_EQ(gun->transform.localPosition.y, y);
}

}  // namespace
