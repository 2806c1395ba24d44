#include "engine/audio/null_audio_backend.h"

#include <iterator>

namespace k9 {

void NullAudioBackend::OpenChannel(Channel channel) { channels_.try_emplace(channel); }

void NullAudioBackend::CloseChannel(Channel channel) {
    channels_.erase(channel);
    std::erase_if(oneShots_, [&](const auto& kv) { return kv.second.channel == channel; });
}

void NullAudioBackend::Play(Channel channel, const AudioClipPtr& clip, float volume, bool loop) {
    auto& ch = channels_[channel];
    ch.clip = clip;
    ch.volume = volume;
    ch.loop = loop;
    ch.paused = false;
}

void NullAudioBackend::StopClip(Channel channel) {
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.clip.reset();
}

IAudioBackend::Voice NullAudioBackend::PlayOneShot(Channel channel, const AudioClipPtr& clip, float volumeScale) {
    channels_.try_emplace(channel);
    Voice v = nextVoice_++;
    oneShots_[v] = {channel, clip, volumeScale};
    return v;
}

void NullAudioBackend::StopVoice(Voice voice) { oneShots_.erase(voice); }

void NullAudioBackend::SetVolume(Channel channel, float volume) { channels_[channel].volume = volume; }

void NullAudioBackend::SetPaused(Channel channel, bool paused) { channels_[channel].paused = paused; }

std::vector<NullAudioBackend::Sounding> NullAudioBackend::Audible() const {
    std::vector<Sounding> out;
    if (globalPause_) return out;
    for (const auto& [id, ch] : channels_)
        if (ch.clip && !ch.paused) out.push_back({id, ch.clip->name(), false, ch.volume * master_});
    for (const auto& [voice, shot] : oneShots_) {
        auto it = channels_.find(shot.channel);
        if (it == channels_.end() || it->second.paused || !shot.clip) continue;
        out.push_back({shot.channel, shot.clip->name(), true, it->second.volume * shot.scale * master_});
    }
    return out;
}

float NullAudioBackend::AudibleVolume(Channel channel) const {
    auto it = channels_.find(channel);
    if (globalPause_ || it == channels_.end() || !it->second.clip || it->second.paused) return 0;
    return it->second.volume * master_;
}

bool NullAudioBackend::HasClip(Channel channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.clip;
}

}  // namespace k9
