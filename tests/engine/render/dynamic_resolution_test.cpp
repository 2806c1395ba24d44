/*
 * Feeds made-up frame times to the resolution scaler and checks the scale it settles on. Each case
 * replays runs of equal frames through one helper, with lengths counted in averaging windows so
 * that a full and a nearly full window can be told apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dynamic_resolution.h"

using namespace k9;

namespace {

// Runs of frames of one length, each run a whole averaging window or more.
struct Stretch {
    double ms;
    int frames;
};

// The scale and the frames counted so far stay in res, so a second call carries on where the first
// ended.
float After(DynamicResolution& res, const std::vector<Stretch>& runs) {
    for (const Stretch& r : runs)
        for (int i = 0; i < r.frames; ++i) res.NoteFrame(r.ms);
    return res.scale();
}

TEST(DynamicResolution, FollowsTheFrameTimeBetweenTheFloorAndFullResolution) {
    constexpr int W = DynamicResolution::kWindow;
    struct Case {
        const char* what;
        std::vector<Stretch> runs;
        float scale;
    };
    // One window over budget takes 0.1 off: two windows at 25 ms go from 1.0 to 0.9 to 0.8, while
    // W - 1 frames at 40 ms leave it at 1.0.
    const Case cases[] = {
        {"on budget stays full", {{16.0, 10 * W}}, 1.0f},
        {"over budget steps down once a window", {{25.0, 2 * W}}, 0.8f},
        {"never below the floor", {{40.0, 20 * W}}, DynamicResolution::kFloor},
        {"a window not yet full moves nothing", {{40.0, W - 1}}, 1.0f},
        {"one slow frame in a window of fast ones moves nothing", {{10.0, W - 1}, {40.0, 1}}, 1.0f},
        {"a stall counts as four budgets at most", {{15.0, W - 1}, {5000.0, 1}}, 0.9f},
        {"comfortably under budget climbs back", {{30.0, 4 * W}, {8.0, 4 * W}}, 0.8f},
        {"between headroom and budget holds", {{30.0, 2 * W}, {14.0, 10 * W}}, 0.8f},
        {"back to full and no further", {{30.0, 4 * W}, {5.0, 40 * W}}, 1.0f},
        {"a broken time is ignored", {{-1.0, 4 * W}, {25.0, W}}, 0.9f},
    };
    for (const Case& c : cases) {
        DynamicResolution res;
        EXPECT_NEAR(After(res, c.runs), c.scale, 1e-4) << c.what;
    }
}

TEST(DynamicResolution, AFixedScaleHoldsAndIsKeptWithinRange) {
    DynamicResolution res;
    res.SetFixed(0.75f);
    EXPECT_FLOAT_EQ(After(res, {{40.0, 100}}), 0.75f);
    res.SetFixed(0.2f);  // a damaged setting: the floor
    EXPECT_FLOAT_EQ(res.scale(), DynamicResolution::kFloor);
    res.SetFixed(3.0f);
    EXPECT_FLOAT_EQ(res.scale(), 1.0f);
    // The scale stands at 1.0 here, so one slow window ends at 0.9.
    res.SetFixed(0);  // follows again, from where it stood
    EXPECT_FLOAT_EQ(After(res, {{40.0, DynamicResolution::kWindow}}), 0.9f);
}

}  // namespace
