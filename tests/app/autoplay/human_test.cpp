/*
 * Checks the two limits that make the bot's aim human: a delay line that hands over what was seen
 * only after a reaction time, and a hand whose turn per frame is capped but trembles.
 */
#include <gtest/gtest.h>

#include "app/autoplay/human.h"

using namespace app::autoplay;

namespace {

TEST(HumanLimits, WhatIsSeenReachesTheHandsOnlyAReactionTimeLater) {
    DelayLine<int> line;
    int got = -1;
    for (int frame = 0; frame <= 30; ++frame) {
        const double now = frame / 60.0;
        line.Push(now, frame);
        const bool ready = line.At(now, 0.25f, &got);
        // At 60 frames a second 0.25 s is 15 frames, so frame 15 is the first to get anything,
        // namely frame 0.
        if (frame < 15) EXPECT_FALSE(ready) << frame;
        else EXPECT_EQ(got, frame - 15) << frame;  // the frame seen 0.25 s before
    }
    EXPECT_EQ(line.Pending(30 / 60.0, 0.25f).size(), 15u) << "still to be acted on";
}

TEST(HumanLimits, TheHandTurnsNoFasterThanTheWristAndNeverQuiteStill) {
    HumanLimits limits;
    std::mt19937 rng(3);
    const float dt = 1 / 60.f;
    float still = 0;
    for (k9::Vec2 wanted : {k9::Vec2(170, -20), k9::Vec2(-90, 0), k9::Vec2(0.5f, 0.2f), k9::Vec2(0, 0)}) {
        for (int i = 0; i < 20; ++i) {
            const k9::Vec2 turn = HandTurn(limits, wanted, dt, rng);
            // The tremor comes on top of the speed cap, hence the allowance of six jitters.
            EXPECT_LE(glm::length(turn), limits.maxTurnSpeed * dt + 6 * limits.jitter) << wanted.x;
            // Only the last two wanted turns are this short.
            if (glm::length(wanted) < 1) still += glm::length(turn);
        }
    }
    EXPECT_GT(still, 0.0f) << "tremor moves the aim even on target";
}

}  // namespace
