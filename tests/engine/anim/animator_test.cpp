/*
 * Checks the animator's named parameters against the engine clock: bools record the time they last
 * changed, and triggers hold until they are consumed or reset.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/core.h"

using namespace k9;

TEST(Animator, BoolsReadFalseUntilSetAndRememberWhenTheyChanged) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    auto* anim = s.CreateObject("kidnapper")->AddComponent<Animator>();
    EXPECT_FALSE(anim->GetBool("die"));
    EXPECT_FALSE(anim->HasParameter("die"));

    engine.Advance(1.0f);
    anim->SetBool("run", true);
    EXPECT_TRUE(anim->GetBool("run"));
    EXPECT_NEAR(anim->ChangedAt("run"), 1.0, 1e-4);

    // Setting the same value again does not restart the state.
    engine.Advance(0.5f);
    anim->SetBool("run", true);
    // The clock is at 1.5 and the change was at 1.0; had the repeated set counted, this would read
    // 0.
    EXPECT_NEAR(anim->TimeInState("run"), 0.5, 1e-4);
    anim->SetBool("run", false);
    EXPECT_FALSE(anim->GetBool("run"));
    EXPECT_NEAR(anim->TimeInState("run"), 0.0, 1e-4);
}

TEST(Animator, TriggerStaysSetUntilConsumedOrReset) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    auto* anim = s.CreateObject("dog")->AddComponent<Animator>();
    anim->SetTrigger("bark");
    // Frames passing must not clear the trigger; the first ConsumeTrigger does, so the second
    // finds nothing.
    engine.StepFrames(3);
    EXPECT_TRUE(anim->ConsumeTrigger("bark"));
    EXPECT_FALSE(anim->ConsumeTrigger("bark"));
    anim->SetTrigger("bark");
    anim->ResetTrigger("bark");
    EXPECT_FALSE(anim->GetBool("bark"));
}
