#pragma once
// Runs the audio model: advances every sounding source on real time (a
// stopped game clock does not stop sound; the global pause does) and is where
// the platform plugs in its mixer.
#include <vector>

#include "engine/audio/i_audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace k9 {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    // The one audio system, registered with the running engine on first use.
    static AudioSystem& Get();

    // Null goes back to the built-in NullAudioBackend. Set at start-up, before
    // anything plays; the master volume and global pause are handed over.
    void SetBackend(IAudioBackend* backend);
    IAudioBackend& backend() { return backend_ ? *backend_ : null_; }
    NullAudioBackend& nullBackend() { return null_; }

    void EarlyUpdate() override;
    // Advances every registered source by `seconds` of real time.
    void Advance(double seconds);

    // A one-shot world sound where nothing stays to own it (an impact, a
    // passer-by's step): heard from `at` like a spatial source, gone when it ends.
    void PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& at, float volume = 1.0f, float minDistance = 4.0f,
                         float maxDistance = 70.0f);
    int pointSoundCount() const { return int(points_.size()); }

    IAudioBackend::Channel Register(AudioSource* source);
    void Unregister(AudioSource* source, IAudioBackend::Channel channel);
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    AudioSystem() = default;
    IAudioBackend* backend_ = nullptr;
    NullAudioBackend null_;
    struct PointSound {
        IAudioBackend::Channel channel;
        double remaining;
        Vec3 at;
        float minDistance, maxDistance;
    };
    void PlacePoint(const PointSound& p);

    std::vector<AudioSource*> sources_;
    std::vector<PointSound> points_;
    IAudioBackend::Channel nextChannel_ = 1;
};

}  // namespace k9
