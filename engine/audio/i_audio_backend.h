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

    // Where a world sound is heard: distance gain 0..1 and pan -1 (left) .. 1
    // (right), on everything the channel plays. Channels start at (1, 0).
    virtual void SetSpatial(Channel channel, float gain, float pan) = 0;

    // Cross-fades: the main clip keeps sounding as a voice of the channel (so a
    // new main clip can start under it), and either side's loudness can be scaled.
    // Returns 0 when no main clip played.
    virtual Voice DetachClip(Channel channel) = 0;
    virtual void SetClipScale(Channel channel, float scale) = 0;
    virtual void SetVoiceScale(Voice voice, float scale) = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetGlobalPause(bool paused) = 0;
};

}  // namespace k9
