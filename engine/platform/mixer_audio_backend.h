#pragma once
// The sound device through SDL2_mixer. Each audio source's channel maps onto
// mixer channels taken from a pool as its clip and one-shots start; the
// source's volume and pause reach all of them, the master volume and the
// global pause reach every channel.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/i_audio_backend.h"

struct Mix_Chunk;

namespace k9::platform {

class MixerAudioBackend : public IAudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the device; false (with the reason) leaves the game silent but running.
    bool Open(std::string* error);
    void Close();
    bool isOpen() const { return open_; }

    // A sound file (OGG or WAV bytes) decoded by SDL2_mixer into the device's
    // format; null with the reason when the device is closed or the data is bad.
    AudioClipPtr Decode(const std::string& name, const std::string& bytes, std::string* error) const;

    // Everything the mixer plays from now on also goes to a 16-bit WAV file,
    // finished by StopRecording or Close, with PATH.cues beside it: the second
    // of the recording at which each clip started, and its volume, one a line.
    // False (with the reason) when it cannot start.
    bool StartRecording(const std::string& path, std::string* error);
    void StopRecording();
    // Seconds written so far.
    double recordedSeconds() const;
    bool isRecording() const { return recorder_ != nullptr; }

    void OpenChannel(Channel channel) override;
    void CloseChannel(Channel channel) override;
    void Play(Channel channel, const AudioClipPtr& clip, float volume, bool loop) override;
    void StopClip(Channel channel) override;
    Voice PlayOneShot(Channel channel, const AudioClipPtr& clip, float volumeScale) override;
    void StopVoice(Voice voice) override;
    void SetVolume(Channel channel, float volume) override;
    void SetPaused(Channel channel, bool paused) override;
    void SetSpatial(Channel channel, float gain, float pan) override;
    Voice DetachClip(Channel channel) override;
    void SetClipScale(Channel channel, float scale) override;
    void SetVoiceScale(Voice voice, float scale) override;
    void SetMasterVolume(float volume) override;
    void SetGlobalPause(bool paused) override;
    // Silences everything while the app is in the background, whatever the game paused
    // itself; lifting it brings back exactly the game's own pause state.
    void SetSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    // What the device does right now, for tests: mixer channels sounding for a source,
    // and the mixer volume (0..128) of its main clip, -1 when none sounds.
    int SoundingCount(Channel channel) const;
    int MainClipMixVolume(Channel channel) const;
    bool MixerPaused(Channel channel) const;
    int cachedClipCount() const { return int(chunks_.size()); }

private:
    struct Source {
        float volume = 1;
        float clipScale = 1;
        float gain = 1, pan = 0;
        bool paused = false;
        int mainMix = -1;
    };
    struct Recorder;
    // Who a mixer channel was last started for; a finished channel is reused, so
    // ownership is checked against the mixer before acting on it.
    struct MixOwner {
        Channel channel = 0;
        Voice voice = 0;  // 0 for the main clip
        float scale = 1;
    };
    struct CachedChunk {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int StartOnFreeMixChannel(Mix_Chunk* chunk, int loops);
    bool Owns(int mix, Channel channel, Voice voice) const;
    void ApplyVolume(int mix);
    void ApplyPause(int mix);
    void ApplyPan(int mix);
    void StartOwned(int mix, const MixOwner& owner);
    void Cue(const AudioClipPtr& clip, const MixOwner& owner);
    void DropExpiredChunks();

    bool open_ = false;
    int deviceRate_ = 44100;
    uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 2;
    float master_ = 1;
    bool globalPause_ = false;
    bool suspended_ = false;
    std::map<Channel, Source> sources_;
    std::vector<MixOwner> mixOwners_;
    std::map<const AudioClip*, CachedChunk> chunks_;
    Voice nextVoice_ = 1;
    std::map<Voice, int> voices_;
    std::unique_ptr<Recorder> recorder_;
};

}  // namespace k9::platform
