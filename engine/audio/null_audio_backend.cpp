/*
 * Keeps a mixer's state in two maps, channels by id and layered voices by handle, and works out
 * from them on request what would be heard. A voice stores only its channel's id, so volume, gain,
 * pan and pause are looked up at query time and a change reaches voices already started. Nothing
 * here measures time: a clip or voice stays until a call removes or replaces it. Names of started
 * clips go to a separate log that closing a channel leaves alone.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <iterator>

namespace k9 {

// Opening an open channel again keeps its state, since try_emplace does not overwrite.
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
    // A fade may have left the old clip's scale near 0, which would silence the new one. Gain and
    // pan stay, as they belong to the channel.
    ch.clipScale = 1;
    if (clip) Remember(clip->name());
}

void NullAudioBackend::StopClip(Channel channel) {
    if (auto it = channels_.find(channel); it != channels_.end()) it->second.clip.reset();
}

IAudioBackend::Voice NullAudioBackend::PlayOneShot(Channel channel, const AudioClipPtr& clip, float volumeScale) {
    // Audible skips a voice whose channel has no entry, so one is made here with default settings.
    channels_.try_emplace(channel);
    Voice v = nextVoice_++;
    oneShots_[v] = {channel, clip, volumeScale};
    if (clip) Remember(clip->name());
    return v;
}

void NullAudioBackend::SetSpatial(Channel channel, float gain, float pan) {
    auto& ch = channels_[channel];
    ch.gain = gain;
    ch.pan = pan;
}

IAudioBackend::Voice NullAudioBackend::DetachClip(Channel channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second.clip) return 0;
    Voice v = nextVoice_++;
    // The voice inherits the clip's scale, so loudness does not jump at the hand-over: volume 0.5
    // with scale 0.4 gives 0.2 before and after. It is not a new start, so it is not remembered.
    oneShots_[v] = {channel, it->second.clip, it->second.clipScale};
    it->second.clip.reset();
    it->second.clipScale = 1;
    return v;
}

void NullAudioBackend::SetClipScale(Channel channel, float scale) { channels_[channel].clipScale = scale; }

void NullAudioBackend::SetVoiceScale(Voice voice, float scale) {
    if (auto it = oneShots_.find(voice); it != oneShots_.end()) it->second.scale = scale;
}

void NullAudioBackend::Remember(const std::string& clip) {
    // A long headless run keeps only the recent past.
    if (played_.size() >= 8192) played_.erase(played_.begin(), played_.begin() + 4096);
    played_.push_back(clip);
}

int NullAudioBackend::PlayedCount(const std::string& clip) const {
    return int(std::count(played_.begin(), played_.end(), clip));
}

void NullAudioBackend::StopVoice(Voice voice) { oneShots_.erase(voice); }

void NullAudioBackend::SetVolume(Channel channel, float volume) { channels_[channel].volume = volume; }

void NullAudioBackend::SetPaused(Channel channel, bool paused) { channels_[channel].paused = paused; }

std::vector<NullAudioBackend::Sounding> NullAudioBackend::Audible() const {
    std::vector<Sounding> out;
    if (globalPause_) return out;
    for (const auto& [id, ch] : channels_)
        if (ch.clip && !ch.paused)
            out.push_back({id, ch.clip->name(), false, ch.volume * ch.clipScale * ch.gain * master_, ch.pan});
    for (const auto& [voice, shot] : oneShots_) {
        auto it = channels_.find(shot.channel);
        // A one-shot is silenced by its channel's pause but does not need the channel to have a
        // main clip.
        if (it == channels_.end() || it->second.paused || !shot.clip) continue;
        out.push_back({shot.channel, shot.clip->name(), true,
                       it->second.volume * shot.scale * it->second.gain * master_, it->second.pan});
    }
    return out;
}

float NullAudioBackend::AudibleVolume(Channel channel) const {
    auto it = channels_.find(channel);
    if (globalPause_ || it == channels_.end() || !it->second.clip || it->second.paused) return 0;
    return it->second.volume * it->second.clipScale * it->second.gain * master_;
}

bool NullAudioBackend::HasClip(Channel channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && it->second.clip;
}

}  // namespace k9
