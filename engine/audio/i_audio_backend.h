#pragma once
// What the sound mixer does for the audio model. Every audio source owns one
// channel: its main clip plays there, and its one-shots are voices layered on
// top that follow the channel's volume and pause. Volumes given here are the
// sources' own; the backend applies the master volume on top.
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace k9 {

class IAudioBackend {
public:
    using Channel = int;
    using Voice = uint64_t;

    virtual ~IAudioBackend() = default;

    virtual void OpenChannel(Channel channel) = 0;
    // Stops everything on the channel; the id is not used again.
    virtual void CloseChannel(Channel channel) = 0;

    // Replaces whatever main clip the channel played.
    virtual void Play(Channel channel, const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void StopClip(Channel channel) = 0;
    // Sounds over the main clip at volume x volumeScale; ends by itself or by StopVoice.
    virtual Voice PlayOneShot(Channel channel, const AudioClipPtr& clip, float volumeScale) = 0;
    virtual void StopVoice(Voice voice) = 0;

    virtual void SetVolume(Channel channel, float volume) = 0;
    virtual void SetPaused(Channel channel, bool paused) = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetGlobalPause(bool paused) = 0;
};

}  // namespace k9
