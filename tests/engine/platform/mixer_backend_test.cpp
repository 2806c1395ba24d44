#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/platform/mixer_audio_backend.h"

using namespace k9;
using namespace k9::platform;

namespace {

// The real mixer on SDL's silent device.
struct MixerFixture : ::testing::Test {
    MixerAudioBackend mixer;
    AudioClipPtr music = AudioClip::Synthesize(ClipKind::Music);
    AudioClipPtr shot = AudioClip::Synthesize(ClipKind::Shot);

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        if (!mixer.Open(&why)) GTEST_SKIP() << "no audio device, even the dummy one: " << why;
    }
};

TEST_F(MixerFixture, SourceVolumeTimesMasterReachesTheMixer) {
    mixer.OpenChannel(1);
    mixer.Play(1, music, 0.5f, true);
    EXPECT_EQ(mixer.MainClipMixVolume(1), MIX_MAX_VOLUME / 2);
    mixer.SetMasterVolume(0.5f);
    EXPECT_EQ(mixer.MainClipMixVolume(1), MIX_MAX_VOLUME / 4);
    mixer.SetVolume(1, 1.0f);
    EXPECT_EQ(mixer.MainClipMixVolume(1), MIX_MAX_VOLUME / 2);
    mixer.SetMasterVolume(0.0f);
    EXPECT_EQ(mixer.MainClipMixVolume(1), 0);
    EXPECT_EQ(mixer.cachedClipCount(), 1);
}

TEST_F(MixerFixture, GlobalResumeKeepsASourcesOwnPause) {
    mixer.OpenChannel(1);
    mixer.OpenChannel(2);
    mixer.Play(1, music, 1, true);
    mixer.Play(2, music, 1, true);
    mixer.SetPaused(2, true);
    mixer.SetGlobalPause(true);
    EXPECT_TRUE(mixer.MixerPaused(1));
    EXPECT_TRUE(mixer.MixerPaused(2));
    mixer.SetGlobalPause(false);
    EXPECT_FALSE(mixer.MixerPaused(1));
    EXPECT_TRUE(mixer.MixerPaused(2));

    // A clip started during the global pause starts paused.
    mixer.SetGlobalPause(true);
    mixer.OpenChannel(3);
    mixer.Play(3, shot, 1, false);
    EXPECT_TRUE(mixer.MixerPaused(3));
}

TEST_F(MixerFixture, OneShotsLayerOverTheClipAndCloseWithTheirChannel) {
    mixer.OpenChannel(1);
    mixer.OpenChannel(2);
    mixer.Play(1, music, 1, true);
    IAudioBackend::Voice a = mixer.PlayOneShot(1, shot, 0.5f);
    mixer.PlayOneShot(1, shot, 1.0f);
    mixer.Play(2, music, 1, true);
    EXPECT_EQ(mixer.SoundingCount(1), 3);
    mixer.StopVoice(a);
    EXPECT_EQ(mixer.SoundingCount(1), 2);
    mixer.StopVoice(a);  // twice is harmless
    mixer.CloseChannel(1);
    EXPECT_EQ(mixer.SoundingCount(1), 0);
    EXPECT_EQ(mixer.SoundingCount(2), 1);

    // Replaying replaces the main clip instead of stacking a second one.
    mixer.Play(2, shot, 1, false);
    EXPECT_EQ(mixer.SoundingCount(2), 1);
}

TEST_F(MixerFixture, MorePlayingSoundsThanMixerChannelsStillAllPlay) {
    mixer.OpenChannel(1);
    for (int i = 0; i < 80; ++i) mixer.PlayOneShot(1, music, 0.1f);
    EXPECT_EQ(mixer.SoundingCount(1), 80);
}

TEST_F(MixerFixture, StoppingAFinishedVoiceLeavesTheSoundThatReusedItsChannel) {
    auto blip = std::make_shared<AudioClip>("blip", std::vector<float>(50, 0.1f));
    mixer.OpenChannel(1);
    mixer.OpenChannel(2);
    IAudioBackend::Voice old = mixer.PlayOneShot(1, blip, 1);
    for (int i = 0; i < 200 && mixer.SoundingCount(1) > 0; ++i) SDL_Delay(10);
    ASSERT_EQ(mixer.SoundingCount(1), 0) << "the dummy device never finished a 2 ms clip";
    // Fill every free mixer channel so the finished one is taken again.
    for (int i = 0; i < 40; ++i) mixer.PlayOneShot(2, music, 1);
    int before = mixer.SoundingCount(2);
    mixer.StopVoice(old);
    EXPECT_EQ(mixer.SoundingCount(2), before);
}

}  // namespace
