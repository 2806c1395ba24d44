/*
 * Runs MixerAudioBackend against the real SDL_mixer on SDL's dummy audio driver, so no sound
 * hardware is needed. A test opens numbered channels, starts looping clips or one-shots on them,
 * and reads the outcome back through calls such as MainClipMixVolume, MixerPaused and
 * SoundingCount. The fixture opens the device before the test body, and a channel is opened before
 * anything is played on it. Sounds advance in real time, so the tests that wait for a clip to end
 * or a recording to grow poll with SDL_Delay up to a fixed limit.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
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
        // Has to be set before Open, because SDL picks its driver from the environment when audio
        // is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        // A skip in SetUp also keeps the test body from running, so the tests can assume an open
        // mixer.
        if (!mixer.Open(&why)) GTEST_SKIP() << "no audio device, even the dummy one: " << why;
    }
};

// The expected level is source volume times master times MIX_MAX_VOLUME (128): 0.5 x 1 gives 64,
// 0.5 x 0.5 gives 32, 1 x 0.5 gives 64. Both setters must reach a clip that is already playing,
// whichever of them changes last.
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
    // Volume changes reuse the one converted clip rather than converting it again.
    EXPECT_EQ(mixer.cachedClipCount(), 1);
}

TEST_F(MixerFixture, GlobalResumeKeepsASourcesOwnPause) {
    mixer.OpenChannel(1);
    mixer.OpenChannel(2);
    mixer.Play(1, music, 1, true);
    mixer.Play(2, music, 1, true);
    // Channel 2 now has two reasons to be silent. Lifting the global pause may remove only one of
    // them, so the two flags must be kept apart.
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
    // The looping main clip plus two one-shots; the clip on channel 2 is not counted here.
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
    // SDL_mixer starts with 8 mixing channels, so the backend has to obtain more as voices are
    // added instead of dropping or replacing sounds.
    for (int i = 0; i < 80; ++i) mixer.PlayOneShot(1, music, 0.1f);
    EXPECT_EQ(mixer.SoundingCount(1), 80);
}

// A Voice must identify one particular play, not the mixer channel it ran on. Otherwise a late
// StopVoice would cut off whichever sound was given that channel next.
TEST_F(MixerFixture, StoppingAFinishedVoiceLeavesTheSoundThatReusedItsChannel) {
    auto blip = std::make_shared<AudioClip>("blip", std::vector<float>(50, 0.1f));
    mixer.OpenChannel(1);
    mixer.OpenChannel(2);
    IAudioBackend::Voice old = mixer.PlayOneShot(1, blip, 1);
    // Waits at most 200 x 10 ms, two seconds, for the device to play the clip to its end.
    for (int i = 0; i < 200 && mixer.SoundingCount(1) > 0; ++i) SDL_Delay(10);
    ASSERT_EQ(mixer.SoundingCount(1), 0) << "the dummy device never finished a 2 ms clip";
    // Fill every free mixer channel so the finished one is taken again.
    for (int i = 0; i < 40; ++i) mixer.PlayOneShot(2, music, 1);
    // Measured rather than assumed to be 40, so the check concerns only what StopVoice changes.
    int before = mixer.SoundingCount(2);
    mixer.StopVoice(old);
    EXPECT_EQ(mixer.SoundingCount(2), before);
}

}  // namespace

namespace {

std::string ShippedBytes(const char* file) {
    // The assets are read from the build folder. A file that cannot be loaded becomes an empty
    // string, which the caller must check before decoding.
    Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    return Assets::LoadBytes(std::string("audio/") + file).value_or("");
}

TEST_F(MixerFixture, ShippedOggDecodesOnceIntoAPlayableClipAndDamagedDataDoesNot) {
    const std::string bytes = ShippedBytes("shot_pistol.ogg");
    ASSERT_FALSE(bytes.empty());
    std::string why;
    AudioClipPtr clip = mixer.Decode("shot_pistol", bytes, &why);
    ASSERT_NE(clip, nullptr) << why;
    EXPECT_NEAR(clip->length(), 0.55f, 0.02f);
    EXPECT_TRUE(clip->samples().empty()) << "held in the device's format only";
    mixer.OpenChannel(1);
    mixer.Play(1, clip, 1, false);
    EXPECT_EQ(mixer.SoundingCount(1), 1);
    // Decode has already produced the device's format, so Play adds no entry to the cache that
    // synthesized clips go through.
    EXPECT_EQ(mixer.cachedClipCount(), 0) << "nothing converted at play";

    std::string damaged = bytes.substr(0, 200);  // the headers and nothing after
    // The failed decode must return null and also fill in the reason; the second bad input has no
    // valid header at all.
    EXPECT_EQ(mixer.Decode("cut", damaged, &why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(mixer.Decode("noise", std::string(4000, 'x'), &why), nullptr);
}

TEST_F(MixerFixture, DistanceGainAndCrossFadeScalesReachTheMixer) {
    mixer.OpenChannel(1);
    mixer.Play(1, music, 1.0f, true);
    mixer.SetSpatial(1, 0.5f, 0.8f);
    // The gain of 0.5 halves the level to 64; the third argument leaves the reported volume alone.
    EXPECT_EQ(mixer.MainClipMixVolume(1), MIX_MAX_VOLUME / 2);
    // The fading-out track keeps sounding as a voice while the new one starts silent.
    const IAudioBackend::Voice old = mixer.DetachClip(1);
    ASSERT_NE(old, 0u);
    mixer.Play(1, shot, 1.0f, true);
    mixer.SetClipScale(1, 0.0f);
    // A sound scaled to zero still counts as sounding, so a cross-fade can begin at silence
    // without losing the clip.
    EXPECT_EQ(mixer.SoundingCount(1), 2);
    EXPECT_EQ(mixer.MainClipMixVolume(1), 0);
    mixer.SetClipScale(1, 1.0f);
    mixer.SetVoiceScale(old, 0.0f);
    // Back to 64, not 128: the spatial gain belongs to the channel and applies to the new clip
    // too. Silencing the old voice does not touch the main clip.
    EXPECT_EQ(mixer.MainClipMixVolume(1), MIX_MAX_VOLUME / 2);
    mixer.StopVoice(old);
    EXPECT_EQ(mixer.SoundingCount(1), 1);
}

TEST_F(MixerFixture, RecordingWritesTheMixAsAWavFile) {
    const std::string path = std::string(K9_BINARY_DIR) + "/mixer_record_test.wav";
    std::string why;
    ASSERT_TRUE(mixer.StartRecording(path, &why)) << why;
    mixer.OpenChannel(1);
    mixer.Play(1, music, 1.0f, true);
    // Polls for up to one second until 0.2 s has been recorded, twice what the size check below
    // needs.
    for (int i = 0; i < 200 && mixer.recordedSeconds() < 0.2; ++i) SDL_Delay(5);
    // The recording must be stopped before the file is read, since the checks rely on a finished
    // header and complete data.
    mixer.StopRecording();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char head[44] = {};
    ASSERT_EQ(std::fread(head, 1, 44, f), 44u);
    std::fclose(f);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    EXPECT_EQ(std::string(head + 8, 8), "WAVEfmt ");
    uint32_t dataBytes = 0;
    // In a 44-byte WAV header the last four bytes hold the length of the sample data,
    // little-endian.
    std::memcpy(&dataBytes, head + 40, 4);
    EXPECT_GT(dataBytes, 44100u * 4u / 10u) << "at least a tenth of a second of stereo 16-bit";
    // The header's length must match the file exactly, with nothing missing and nothing after the
    // samples.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + dataBytes);
    // The music is in it, not silence, and the cue sheet says when it started.
    std::FILE* wav = std::fopen(path.c_str(), "rb");
    std::vector<int16_t> pcm(dataBytes / 2);
    std::fseek(wav, 44, SEEK_SET);
    ASSERT_EQ(std::fread(pcm.data(), 2, pcm.size(), wav), pcm.size());
    std::fclose(wav);
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
    // Full scale is 32767, so this asks for only about 3 percent of it, yet still rules out
    // silence.
    EXPECT_GT(peak, 1000);
    std::ifstream cues(path + ".cues");
    std::string line;
    ASSERT_TRUE(std::getline(cues, line));
    EXPECT_NE(line.find("music"), std::string::npos) << line;
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".cues");
}

}  // namespace
