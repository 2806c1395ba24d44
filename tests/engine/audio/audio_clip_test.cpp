/*
 * Synthesizes clips of several kinds and measures their samples for length, loudness, range and
 * quiet ends, then checks that the sample rate changes the number of samples but not the duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

using namespace k9;

TEST(AudioClipSynthesis, EveryKindIsAudibleBoundedAndTheSameEachTime) {
    struct Case {
        ClipKind kind;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {ClipKind::Tick, 0.01f, 0.1f}, {ClipKind::Click, 0.01f, 0.1f}, {ClipKind::Bark, 0.2f, 0.8f},
        {ClipKind::Shot, 0.1f, 0.8f},  {ClipKind::Blast, 0.8f, 3.0f},  {ClipKind::Music, 2.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AudioClip::KindName(c.kind));
        auto a = AudioClip::Synthesize(c.kind);
        auto b = AudioClip::Synthesize(c.kind);
        EXPECT_EQ(a->name(), AudioClip::KindName(c.kind));
        // Two separate syntheses must match sample for sample, so any noise in a clip has to be
        // repeatable.
        EXPECT_EQ(a->samples(), b->samples());
        EXPECT_GE(a->length(), c.minSeconds);
        EXPECT_LE(a->length(), c.maxSeconds);
        float peak = 0;
        double energy = 0;
        for (float s : a->samples()) {
            // This has to come before the peak: std::max keeps the old peak when compared with
            // NaN, so a broken sample could pass the range check unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
            energy += double(s) * s;
        }
        EXPECT_LE(peak, 1.0f);
        // The root mean square rules out a clip that is silent apart from a few spikes.
        EXPECT_GT(std::sqrt(energy / double(a->sampleCount())), 0.01);
        // No click at either end, and the music joins up with itself when looped.
        EXPECT_LT(std::abs(a->samples().front()), 0.02f);
        EXPECT_LT(std::abs(a->samples().back()), 0.02f);
    }
}

TEST(AudioClipSynthesis, LengthFollowsTheSampleRate) {
    auto lo = AudioClip::Synthesize(ClipKind::Bark, 11025);
    auto hi = AudioClip::Synthesize(ClipKind::Bark, 44100);
    EXPECT_NEAR(lo->length(), hi->length(), 0.001f);
    // Four times the rate gives four times the samples, give or take the rounding to whole
    // samples.
    EXPECT_NEAR(hi->sampleCount(), lo->sampleCount() * 4, 4);
}
