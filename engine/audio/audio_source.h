#pragma once
// An audio player on a scene object. It sounds only while enabled and active:
// enabling it plays its clip when playOnAwake is set, disabling it stops it.
// Playback runs on real time, so a stopped game clock does not stop it; the
// global pause (AudioListener) does.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/i_audio_backend.h"
#include "engine/core/component.h"

namespace k9 {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = true;
    // A world sound: heard from where its object stands, full within
    // minDistance, fading to silence at maxDistance, panned to its side.
    bool spatial = false;
    float minDistance = 4.0f;
    float maxDistance = 70.0f;

    // Loudness of a world sound at a distance (0..1; falls as it grows).
    static float DistanceGain(float distance, float minDistance, float maxDistance);

    float volume() const { return volume_; }
    // 0..1; values outside are clamped. Reaches a sounding clip at once.
    void SetVolume(float volume);
    // Source volume x global volume: what the player hears.
    float effectiveVolume() const;

    // Starts the clip from its beginning, replacing the one that sounds.
    void Play();
    // Sounds over whatever plays, without stopping it; Stop ends it too.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void Stop();
    // Fades the sounding clip out while `next` fades in over `seconds`, then
    // `next` is the clip; a source not playing simply starts `next`.
    void CrossFade(const AudioClipPtr& next, float seconds);
    bool isCrossFading() const { return fadeVoice_ != 0; }
    // A paused source is not playing until UnPause continues where it stood.
    void Pause();
    void UnPause();

    // True while the clip or a one-shot sounds, and through a global pause.
    bool isPlaying() const { return !paused_ && (playing_ || !shots_.empty()); }
    bool isPaused() const { return paused_; }
    // Position in the main clip, seconds.
    double time() const { return position_; }
    int oneShotCount() const { return int(shots_.size()); }
    IAudioBackend::Channel channel() const { return channel_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the audio system with the real time that passed.
    void Advance(double seconds);
    // Tells the mixer how far and to which side a world sound is.
    void UpdateSpatial();
    // Called by the audio system on a new mixer: the channel's volume, place and clip again.
    void Reattach();

    AudioSource() = default;
    // A copy from a template starts silent, on no channel.
    AudioSource(const AudioSource& other)
        : Component(other),
          clip(other.clip),
          loop(other.loop),
          playOnAwake(other.playOnAwake),
          spatial(other.spatial),
          minDistance(other.minDistance),
          maxDistance(other.maxDistance),
          volume_(other.volume_) {}
    ~AudioSource() override;

private:
    struct Shot {
        IAudioBackend::Voice voice;
        double remaining;
    };
    bool Registered() const { return channel_ != 0; }
    void Release();

    float volume_ = 1.0f;
    IAudioBackend::Channel channel_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    std::vector<Shot> shots_;
    IAudioBackend::Voice fadeVoice_ = 0;
    double fadeTime_ = 0, fadeLength_ = 0;
    float sentGain_ = 1, sentPan_ = 0;
};

}  // namespace k9
