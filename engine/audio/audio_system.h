#pragma once
// Runs the audio model: advances every sounding source on real time (a
// stopped game clock does not stop sound; the global pause does) and is where
// the platform plugs in its mixer.
#include <vector>

#include "engine/audio/i_audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"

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

    IAudioBackend::Channel Register(AudioSource* source);
    void Unregister(AudioSource* source, IAudioBackend::Channel channel);
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    AudioSystem() = default;
    IAudioBackend* backend_ = nullptr;
    NullAudioBackend null_;
    std::vector<AudioSource*> sources_;
    IAudioBackend::Channel nextChannel_ = 1;
};

}  // namespace k9
