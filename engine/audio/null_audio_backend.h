#pragma once
// The backend without a sound device: it keeps the mixer's state so tests and
// the headless game can see what would be heard, and how loud.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/i_audio_backend.h"

namespace k9 {

class NullAudioBackend : public IAudioBackend {
public:
    struct Sounding {
        Channel channel;
        std::string clip;
        bool oneShot;
        float volume;  // after the source volume, the scales, the distance gain and the master volume
        float pan;
    };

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
    void SetMasterVolume(float volume) override { master_ = volume; }
    void SetGlobalPause(bool paused) override { globalPause_ = paused; }

    // Everything audible right now (paused channels and a global pause are silent).
    std::vector<Sounding> Audible() const;
    // Effective volume of the channel's main clip, 0 when it is not audible.
    float AudibleVolume(Channel channel) const;
    bool HasClip(Channel channel) const;
    bool IsChannelOpen(Channel channel) const { return channels_.count(channel) != 0; }
    float masterVolume() const { return master_; }
    bool globalPause() const { return globalPause_; }
    int openChannelCount() const { return int(channels_.size()); }
    // Every clip started (main or one-shot), oldest first, for tests that ask
    // whether an event made its sound; ClearPlayed forgets them.
    const std::vector<std::string>& played() const { return played_; }
    int PlayedCount(const std::string& clip) const;
    void ClearPlayed() { played_.clear(); }

private:
    struct ChannelState {
        AudioClipPtr clip;
        bool loop = false;
        float volume = 1;
        float clipScale = 1;
        float gain = 1, pan = 0;
        bool paused = false;
    };
    struct OneShot {
        Channel channel;
        AudioClipPtr clip;
        float scale;
    };
    std::vector<std::string> played_;
    void Remember(const std::string& clip);
    std::map<Channel, ChannelState> channels_;
    std::map<Voice, OneShot> oneShots_;
    Voice nextVoice_ = 1;
    float master_ = 1;
    bool globalPause_ = false;
};

}  // namespace k9
