/*
 * Covers sound placed in the world: loudness and panning relative to the listener, clips played at
 * a point, cross-fades between tracks, and the bank that turns sound files into clips. The
 * playback tests place sources in an empty scene, advance the audio system directly so that gains
 * and fades are worked out again, and read the result from the null backend. The bank tests
 * install a small decoder of their own and count its calls, which separates cached, missing and
 * undecodable files. Backend, listener, asset root and decoder are shared state that the fixtures
 * set up or reset.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"

using namespace k9;

namespace {

AudioClipPtr ClipOf(const char* name, float seconds, int rate = 1000) {
    return std::make_shared<AudioClip>(name, std::vector<float>(size_t(seconds * float(rate)), 0.1f), rate);
}

struct WorldSound : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    NullAudioBackend& mixer = AudioSystem::Get().nullBackend();

    WorldSound() {
        AudioSystem::Get().SetBackend(nullptr);
        AudioListener::Reset();
    }
    ~WorldSound() override { AudioListener::Reset(); }

    // The source loops so that it never runs out during a test. No test calls Play on it:
    // activating the object after its fields are set is what starts the sound.
    AudioSource* Source(const char* name, AudioClipPtr clip, Vec3 at, bool spatial = true) {
        GameObject* go = scene.CreateObject(name);
        go->transform.SetPosition(at);
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = true;
        s->spatial = spatial;
        go->SetActive(true);
        return s;
    }
    // Returns null when the clip is not sounding. A result points to one static copy that the next
    // successful call overwrites, so read the values out before asking for another clip.
    const NullAudioBackend::Sounding* Heard(const std::string& clip) const {
        static NullAudioBackend::Sounding found;
        for (const auto& s : mixer.Audible())
            if (s.clip == clip) return &(found = s);
        return nullptr;
    }
};

TEST_F(WorldSound, GainFallsWithDistanceToSilenceAtTheFarEdge) {
    // Starts above the highest possible gain, so the first comparison passes and later ones show
    // that the gain never rises with distance.
    float last = 2;
    for (float d : {0.0f, 4.0f, 6.0f, 10.0f, 20.0f, 40.0f, 69.0f}) {
        const float g = AudioSource::DistanceGain(d, 4, 70);
        EXPECT_LE(g, last) << "at " << d;
        EXPECT_GE(g, 0.0f);
        last = g;
    }
    EXPECT_EQ(AudioSource::DistanceGain(3, 4, 70), 1.0f);
    // The drop is much steeper than a straight line, which at distance 20 would still give 50 /
    // 66, about 0.76.
    EXPECT_LT(AudioSource::DistanceGain(20, 4, 70), 0.25f);
    EXPECT_EQ(AudioSource::DistanceGain(70, 4, 70), 0.0f);
}

TEST_F(WorldSound, ASourceIsQuieterFartherAwayAndPannedToItsSide) {
    AudioSource* dog = Source("Dog", ClipOf("bark", 2), {2, 0, 0});
    AudioSource* radio = Source("Radio", ClipOf("radio", 2), {30, 0, 0}, false);  // not a world sound
    // A short advance makes the system work out volume and pan from the current positions; moving
    // an object is followed by another one.
    AudioSystem::Get().Advance(0.01);
    const float near = Heard("bark")->volume;
    EXPECT_GT(Heard("bark")->pan, 0.5f) << "to the right of a listener facing +z";

    dog->gameObject()->transform.SetPosition({-25, 0, 0});
    AudioSystem::Get().Advance(0.01);
    EXPECT_LT(Heard("bark")->volume, near * 0.3f);
    EXPECT_LT(Heard("bark")->pan, -0.5f);

    // Turning round puts it on the other side.
    AudioListener::Place({0, 0, 0}, {-1, 0, 0});
    AudioSystem::Get().Advance(0.01);
    // The source is still at x = -25, but the listener's right side now points along -x, so the
    // pan changes sign.
    EXPECT_GT(Heard("bark")->pan, 0.5f);

    dog->gameObject()->transform.SetPosition({0, 0, 200});
    AudioSystem::Get().Advance(0.01);
    // Out of range, a placed source stays in the mixer at volume zero, so the lookup still finds
    // it.
    EXPECT_FLOAT_EQ(Heard("bark")->volume, 0.0f);
    EXPECT_FLOAT_EQ(Heard("radio")->volume, 1.0f) << "the listener's place does not reach a non-spatial source";
    EXPECT_EQ(Heard("radio")->pan, 0.0f);
    (void)radio;
}

TEST_F(WorldSound, AListenerFollowsItsObjectUntilItIsGone) {
    GameObject* cam = scene.CreateObject("Camera");
    cam->transform.SetPosition({10, 0, 0});
    AudioListener::Follow(cam);
    Source("Dog", ClipOf("bark", 2), {10, 0, 3});
    AudioSystem::Get().Advance(0.01);
    EXPECT_FLOAT_EQ(Heard("bark")->volume, 1.0f) << "within reach of the camera";
    cam->transform.SetPosition({100, 0, 0});
    AudioSystem::Get().Advance(0.01);
    // The camera is now 90 units away from the dog along x, beyond earshot.
    EXPECT_LT(Heard("bark")->volume, 0.05f);
    Destroy(cam);
    // The step lets the destruction take effect, after which the listener has no object to follow
    // and must keep its last position.
    engine.Step(0.01f);
    EXPECT_EQ(AudioListener::position(), Vec3(100, 0, 0)) << "stays where the object last was";
}

TEST_F(WorldSound, ClipAtAPointSoundsThereAndEnds) {
    AudioSystem::Get().PlayClipAtPoint(ClipOf("impact", 0.5f), {0, 0, 8}, 0.8f);
    AudioSystem::Get().PlayClipAtPoint(ClipOf("far", 0.5f), {0, 0, 500}, 1.0f);
    ASSERT_NE(Heard("impact"), nullptr);
    EXPECT_LT(Heard("impact")->volume, 0.8f);
    EXPECT_GT(Heard("impact")->volume, 0.2f);
    // Unlike a looping source, a point sound beyond range is never started, so just the near one
    // is counted.
    EXPECT_EQ(Heard("far"), nullptr) << "out of earshot costs nothing";
    EXPECT_EQ(AudioSystem::Get().pointSoundCount(), 1);
    // 0.6 s outlasts the 0.5 s clip, and the finished point sound is dropped from the count.
    AudioSystem::Get().Advance(0.6);
    EXPECT_EQ(Heard("impact"), nullptr);
    EXPECT_EQ(AudioSystem::Get().pointSoundCount(), 0);
}

TEST_F(WorldSound, CrossFadeHandsOverAtEqualPowerAndStopEndsBoth) {
    AudioSource* music = Source("Music", ClipOf("ride", 60), {0, 0, 0}, false);
    music->SetVolume(0.5f);
    music->CrossFade(ClipOf("fight", 60), 2.0f);
    ASSERT_NE(Heard("ride"), nullptr);
    ASSERT_NE(Heard("fight"), nullptr);
    // At the start of the fade the old track carries the full volume and the new one already plays
    // at zero.
    EXPECT_NEAR(Heard("ride")->volume, 0.5f, 1e-4f);
    EXPECT_NEAR(Heard("fight")->volume, 0.0f, 1e-4f);

    AudioSystem::Get().Advance(1.0);
    const float a = Heard("ride")->volume, b = Heard("fight")->volume;
    // Equal power gives both tracks 0.5 times 0.707, about 0.354, half way through. The squares
    // add up to 0.125 + 0.125 = 0.25, the square of the full volume 0.5.
    EXPECT_NEAR(a, b, 1e-3f) << "half way, both alike";
    EXPECT_NEAR(a * a + b * b, 0.25f, 1e-3f) << "as loud as one track alone";

    // The music setting still reaches the track through the fade.
    music->SetVolume(0.2f);
    // The new volume is scaled by the fade, about 0.2 times 0.707 = 0.14, so it stays below the
    // setting.
    EXPECT_LT(Heard("fight")->volume, 0.2f);

    // 2.1 s in total passes the 2 s fade: the old track is gone and the new one has become the
    // source's clip.
    AudioSystem::Get().Advance(1.1);
    EXPECT_EQ(Heard("ride"), nullptr);
    EXPECT_NEAR(Heard("fight")->volume, 0.2f, 1e-4f);
    EXPECT_FALSE(music->isCrossFading());
    EXPECT_EQ(music->clip->name(), "fight");

    music->CrossFade(ClipOf("menu", 60), 5.0f);
    AudioSystem::Get().Advance(1.0);
    // One second into a five second fade both tracks are still sounding, so Stop has to end the
    // two of them.
    music->Stop();
    EXPECT_TRUE(mixer.Audible().empty());
}

struct SoundBankTest : ::testing::Test {
    // Points the asset root at the assets in the build folder, so shipped sounds can be opened by
    // name.
    SoundBankTest() { Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets"); }
    ~SoundBankTest() override { SoundBank::SetDecoder({}); }
};

TEST_F(SoundBankTest, MissingOrDamagedFilesLogOnceAndFallBack) {
    int decodes = 0;
    // Accepts data by its leading Ogg marker alone and returns a dummy clip named after the file.
    // The name later tells a decoded clip from a fallback, and the counter shows how often the
    // bank really decoded.
    SoundBank::SetDecoder([&](const std::string& name, const std::string& bytes, std::string* error) -> AudioClipPtr {
        ++decodes;
        if (bytes.rfind("OggS", 0) != 0) {
            *error = "not an Ogg stream";
            return nullptr;
        }
        return ClipOf(name.c_str(), 1);
    });
    auto fallback = [] { return AudioClip::Synthesize(ClipKind::Click, "no_such_sound"); };

    LogCapture log;
    AudioClipPtr missing = SoundBank::Get("no_such_sound.ogg", fallback);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name(), "no_such_sound");
    // The same pointer comes back, so the fallback is kept and the error is not logged a second
    // time.
    EXPECT_EQ(SoundBank::Get("no_such_sound.ogg", fallback), missing) << "asked again: the same fallback";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("audio/no_such_sound.ogg"));
    // A file that cannot be read never reaches the decoder.
    EXPECT_EQ(decodes, 0);

    // A shipped file decodes once, however often it is asked for.
    AudioClipPtr shot = SoundBank::Get("shot_pistol.ogg", fallback);
    SoundBank::Get("shot_pistol.ogg", fallback);
    // The second request was served from the bank, so the decoder ran just once.
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(shot->name(), "shot_pistol.ogg");
    EXPECT_EQ(SoundBank::decodedCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // A file that is there but does not decode (the credits are no sound).
    log.Clear();
    // The path starts in the audio folder and climbs out of it to reach a text file that exists
    // but is no Ogg stream.
    AudioClipPtr damaged = SoundBank::Get("../CREDITS.md", fallback);
    EXPECT_EQ(damaged->name(), "no_such_sound");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("not an Ogg stream"));
}

TEST_F(SoundBankTest, WithoutADecoderNothingIsReadAndNothingIsLogged) {
    // An empty decoder makes the bank go straight to the fallback, without treating that as an
    // error.
    SoundBank::SetDecoder({});
    LogCapture log;
    AudioClipPtr clip =
        SoundBank::Get("shot_pistol.ogg", [] { return AudioClip::Synthesize(ClipKind::Shot, "shot_pistol"); });
    // The name without its extension shows that the clip came from the fallback.
    EXPECT_EQ(clip->name(), "shot_pistol");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(SoundBank::decodedCount(), 0);
}

}  // namespace
