/*
 * Drives AudioSource through play, pause, stop, one-shots and scene changes, and checks both what
 * the source reports and what the mixer would sound. The fixture builds sources in an empty scene
 * and reads the null backend, which lists audible clips by name and volume without a sound device.
 * Engine steps move playback forward in real time, even with the game clock stopped. Global volume
 * and pause live in AudioListener and the backend in AudioSystem, both shared between tests, so
 * the fixture resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"

using namespace k9;

namespace {

// Builds a clip of constant quiet samples whose length follows from their number: 0.5 s at 1000
// samples a second gives 500. The low rate keeps clips of several seconds small.
AudioClipPtr ClipOf(const char* name, float seconds, int rate = 1000) {
    return std::make_shared<AudioClip>(name, std::vector<float>(size_t(seconds * float(rate)), 0.1f), rate);
}

struct AudioPlayback : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    // Refers to the audio system's own null backend, so it sees what sources play there without
    // being installed by hand.
    NullAudioBackend& mixer = AudioSystem::Get().nullBackend();

    // Passing null puts the built-in null backend back in use, in case another one was set before.
    AudioPlayback() {
        AudioSystem::Get().SetBackend(nullptr);
        AudioListener::Reset();
    }
    // Listener volume and pause outlive the engine, so they are reset here for whichever test runs
    // next.
    ~AudioPlayback() override { AudioListener::Reset(); }

    // The object is inactive while the fields are filled in. Activating it last means that
    // playOnAwake finds the clip, volume and loop flag already set.
    AudioSource* Source(const char* name, AudioClipPtr clip, float volume = 1, bool loop = false,
                        bool playOnAwake = false) {
        GameObject* go = scene.CreateObject(name);
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->SetVolume(volume);
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }
    // Returns -1 for a clip that is not audible, which differs from 0: a clip muted by volume
    // still counts as sounding. With several of the same name the first one found is reported.
    float Heard(const std::string& clip) const {
        for (const auto& s : mixer.Audible())
            if (s.clip == clip) return s.volume;
        return -1;
    }
};

TEST_F(AudioPlayback, GlobalVolumeAndPauseReachEveryPlayerAtOnce) {
    AudioSource* music = Source("Music", ClipOf("music", 4), 0.4f, true);
    AudioSource* bark = Source("Dog", ClipOf("bark", 3), 1.0f);
    AudioSource* tick = Source("UI", ClipOf("tick", 3), 0.5f);
    music->Play();
    bark->Play();
    // A one-shot is scaled by its source as well as by its own volume: 0.5 times 0.5 is heard at
    // 0.25, and at 0.125 once the global volume is 0.5.
    tick->PlayOneShot(ClipOf("click", 3), 0.5f);
    engine.Step(1 / 60.f);

    struct Case {
        float volume;
        bool pause;
        float music, bark, click;  // heard volume, -1 = silent
    };
    const Case cases[] = {
        {1.0f, false, 0.4f, 1.0f, 0.25f}, {0.5f, false, 0.2f, 0.5f, 0.125f},
        {0.0f, false, 0.0f, 0.0f, 0.0f},  {1.7f, false, 0.4f, 1.0f, 0.25f},  // clamped to 1
        {0.5f, true, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pause " << c.pause);
        AudioListener::SetVolume(c.volume);
        AudioListener::SetPause(c.pause);
        // No step is taken after the change, so the new volume or pause has to reach the mixer
        // immediately.
        EXPECT_FLOAT_EQ(Heard("music"), c.music);
        EXPECT_FLOAT_EQ(Heard("bark"), c.bark);
        EXPECT_FLOAT_EQ(Heard("click"), c.click);
        // The effective volume ignores the global pause: in the last case it is still 0.4 times
        // 0.5, or 0.2, though nothing is heard.
        EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.4f * AudioListener::volume());
        // Under a global pause a source still reports that it is playing, unlike one paused by its
        // own Pause call.
        for (AudioSource* s : {music, bark, tick}) EXPECT_TRUE(s->isPlaying());
    }
}

TEST_F(AudioPlayback, GlobalPauseHoldsPlaybackInRealTimeAndOutlivesTheScene) {
    AudioSource* shot = Source("Gun", ClipOf("shot", 0.5f));
    shot->Play();
    engine.Advance(0.25f);
    AudioListener::SetPause(true);
    engine.Advance(2.0f);
    EXPECT_TRUE(shot->isPlaying());
    // The 2 s spent paused add nothing. The tolerance leaves room for one frame of about 0.017 s.
    EXPECT_NEAR(shot->time(), 0.25, 0.02);

    // The pause belongs to the listener and not to a scene, so loading another scene must not lift
    // it.
    engine.NewEmptyScene("Next");
    EXPECT_TRUE(AudioListener::pause());
    AudioListener::SetPause(false);
    EXPECT_TRUE(mixer.Audible().empty());  // the old scene's player went with it
}

TEST_F(AudioPlayback, OneShotSoundsOverTheClipWithoutRestartingIt) {
    AudioSource* dog = Source("Dog", ClipOf("music", 2), 0.8f, true);
    dog->Play();
    engine.Advance(0.5f);
    // Two overlapping one-shots of the same sound are counted separately, and neither replaces the
    // other or the looping clip.
    dog->PlayOneShot(ClipOf("bark", 0.3f), 0.5f);
    dog->PlayOneShot(ClipOf("bark", 0.3f), 0.5f);
    EXPECT_EQ(dog->oneShotCount(), 2);
    EXPECT_FLOAT_EQ(Heard("music"), 0.8f);
    EXPECT_FLOAT_EQ(Heard("bark"), 0.4f);
    EXPECT_NEAR(dog->time(), 0.5, 0.02);

    // 0.35 s outlasts the 0.3 s one-shots, while the loop beneath them continues at its own
    // volume.
    engine.Advance(0.35f);
    EXPECT_EQ(dog->oneShotCount(), 0);
    EXPECT_FLOAT_EQ(Heard("bark"), -1);
    EXPECT_FLOAT_EQ(Heard("music"), 0.8f);

    // Stop ends the one-shots with the clip.
    dog->PlayOneShot(ClipOf("bark", 0.3f));
    dog->Stop();
    EXPECT_FALSE(dog->isPlaying());
    EXPECT_TRUE(mixer.Audible().empty());
}

TEST_F(AudioPlayback, OneShotAloneKeepsTheSourcePlayingUntilItEnds) {
    // The source has no clip of its own, so its playing state can come only from the one-shot.
    AudioSource* ui = Source("ClickSound", nullptr);
    ui->PlayOneShot(ClipOf("click", 0.2f));
    EXPECT_TRUE(ui->isPlaying());
    engine.Advance(0.25f);
    EXPECT_FALSE(ui->isPlaying());
}

TEST_F(AudioPlayback, ClipStopsAfterItsLengthInRealTimeEvenWithTheClockStopped) {
    AudioSource* tick = Source("Tick", ClipOf("tick", 1.0f));
    AudioSource* music = Source("Music", ClipOf("music", 1.0f), 1, true);
    tick->Play();
    music->Play();
    // Game time stands still from here, yet the clip still ends after 0.95 + 0.1 = 1.05 s of real
    // time.
    Time::timeScale = 0;
    engine.Advance(0.95f);
    EXPECT_TRUE(tick->isPlaying());
    engine.Advance(0.1f);
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_FLOAT_EQ(Heard("tick"), -1);
    engine.Advance(3.0f);
    EXPECT_TRUE(music->isPlaying());
    // A looping clip wraps its position, so after about 4 s it still lies within the 1 s clip.
    EXPECT_LT(music->time(), 1.0);
}

TEST_F(AudioPlayback, PlayRestartsTheClipFromItsStart) {
    AudioSource* s = Source("Tick", ClipOf("tick", 1.0f));
    s->Play();
    engine.Advance(0.8f);
    s->Play();
    // Had the second Play merely carried on, 1.6 s would have passed and the 1 s clip would be
    // over.
    engine.Advance(0.8f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.8, 0.02);
}

TEST_F(AudioPlayback, EnablingPlaysOnAwakeAndDisablingOrDeactivatingStops) {
    AudioSource* death = Source("Police", ClipOf("shot", 5), 1, false, true);
    EXPECT_TRUE(death->isPlaying());  // authored switched on with playOnAwake
    death->SetEnabled(false);
    EXPECT_FALSE(death->isPlaying());
    EXPECT_FLOAT_EQ(Heard("shot"), -1);

    death->SetEnabled(true);
    EXPECT_TRUE(death->isPlaying());
    // Switching the source back on starts the clip again from zero and does not resume the stopped
    // position.
    EXPECT_NEAR(death->time(), 0, 1e-9);

    death->gameObject()->SetActive(false);
    EXPECT_FALSE(death->isPlaying());
    EXPECT_TRUE(mixer.Audible().empty());

    // The capture has to exist before Play is called, so that it receives the warning about the
    // inactive object.
    LogCapture log;
    death->Play();  // object inactive: nothing sounds
    EXPECT_FALSE(death->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AudioPlayback, PausedSourceIsNotPlayingAndResumesWhereItStood) {
    AudioSource* s = Source("Bark", ClipOf("bark", 1.0f));
    s->Play();
    engine.Advance(0.3f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(Heard("bark"), -1);
    // This is longer than the whole clip, so a pause that let time run on would have ended it.
    engine.Advance(2.0f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3, 0.02);
}

TEST_F(AudioPlayback, VolumeIsClampedAndReachesTheSoundingClip) {
    AudioSource* s = Source("Music", ClipOf("music", 2), 0.5f, true);
    s->Play();
    for (auto [set, expect] : {std::pair{0.7f, 0.7f}, {1.5f, 1.0f}, {-0.2f, 0.0f}}) {
        s->SetVolume(set);
        EXPECT_FLOAT_EQ(s->volume(), expect);
        // Read straight after the setter: a clip already sounding must take the clamped volume
        // without being restarted.
        EXPECT_FLOAT_EQ(Heard("music"), expect);
    }
}

TEST_F(AudioPlayback, TemplateCopyGetsItsOwnChannel) {
    AudioSource* original = Source("Car", ClipOf("music", 2), 0.3f, true, true);
    GameObject* copy = GameObject::Instantiate(*original->gameObject(), scene);
    auto* s = copy->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // With a shared channel, destroying the copy would also silence the original.
    EXPECT_NE(s->channel(), original->channel());
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    Destroy(copy);
    // A frame passes so that the removal of the copy has gone through before the original is
    // checked.
    engine.Step(1 / 60.f);
    EXPECT_TRUE(original->isPlaying());
    EXPECT_FLOAT_EQ(Heard("music"), 0.3f);
}

}  // namespace

// The sound device opens after the menu's first frame: what already plays moves to it,
// a paused source stays paused there, and a stopped one stays quiet.
TEST_F(AudioPlayback, SourcesCarryOnInAMixerThatOpensLate) {
    AudioSource* music = Source("Music", ClipOf("music", 4), 0.4f, true);
    AudioSource* radio = Source("Radio", ClipOf("radio", 4), 0.8f, true);
    AudioSource* idle = Source("Idle", ClipOf("idle", 4));
    music->Play();
    radio->Play();
    radio->Pause();
    engine.Step(1 / 60.f);

    // A second null backend plays the part of the real device, which lets the test look into it
    // the same way.
    NullAudioBackend device;
    AudioSystem::Get().SetBackend(&device);
    for (AudioSource* s : {music, radio, idle}) EXPECT_TRUE(device.IsChannelOpen(s->channel()));
    auto heard = device.Audible();
    // Just one of the three is heard: the radio is paused and the idle source was never started.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].clip, "music");
    EXPECT_FLOAT_EQ(heard[0].volume, 0.4f);
    // The paused radio has its clip loaded in the new mixer, which is what lets UnPause resume it
    // there.
    EXPECT_TRUE(device.HasClip(radio->channel()));
    radio->UnPause();
    EXPECT_FLOAT_EQ(device.AudibleVolume(radio->channel()), 0.8f);
    EXPECT_FALSE(device.HasClip(idle->channel()));

    // And back, as the device closes.
    AudioSystem::Get().SetBackend(nullptr);
    // Two are audible this time, because the radio was resumed while the device was in use.
    EXPECT_EQ(mixer.Audible().size(), 2u);
    EXPECT_FALSE(device.IsChannelOpen(music->channel()));
}
