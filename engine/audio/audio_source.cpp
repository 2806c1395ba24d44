#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace k9 {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Registered()) AudioSystem::Get().backend().SetVolume(channel_, volume_);
}

float AudioSource::effectiveVolume() const { return volume_ * AudioListener::volume(); }

void AudioSource::Play() {
    if (!Registered()) {
        Log::Warning("Can not play a disabled audio source ({})", gameObject() ? gameObject()->name : "?");
        return;
    }
    auto& backend = AudioSystem::Get().backend();
    paused_ = false;
    backend.SetPaused(channel_, false);
    if (!clip) {
        backend.StopClip(channel_);
        playing_ = false;
        return;
    }
    backend.SetVolume(channel_, volume_);
    backend.Play(channel_, clip, volume_, loop);
    playing_ = true;
    position_ = 0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!Registered()) {
        Log::Warning("Can not play a disabled audio source ({})", gameObject() ? gameObject()->name : "?");
        return;
    }
    auto& backend = AudioSystem::Get().backend();
    backend.SetVolume(channel_, volume_);
    shots_.push_back({backend.PlayOneShot(channel_, oneShot, std::max(0.0f, volumeScale)), double(oneShot->length())});
}

void AudioSource::Stop() {
    if (Registered()) {
        auto& backend = AudioSystem::Get().backend();
        backend.StopClip(channel_);
        for (const Shot& s : shots_) backend.StopVoice(s.voice);
        backend.SetPaused(channel_, false);
    }
    shots_.clear();
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ && shots_.empty()) return;
    paused_ = true;
    if (Registered()) AudioSystem::Get().backend().SetPaused(channel_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (Registered()) AudioSystem::Get().backend().SetPaused(channel_, false);
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    auto& backend = AudioSystem::Get().backend();
    if (playing_ && clip) {
        position_ += seconds;
        double len = clip->length();
        if (loop && len > 0) {
            position_ = std::fmod(position_, len);
        } else if (position_ >= len) {
            playing_ = false;
            position_ = 0;
            backend.StopClip(channel_);
        }
    }
    for (Shot& s : shots_) {
        s.remaining -= seconds;
        if (s.remaining <= 0) backend.StopVoice(s.voice);
    }
    std::erase_if(shots_, [](const Shot& s) { return s.remaining <= 0; });
}

void AudioSource::OnEnable() {
    if (!Registered()) channel_ = AudioSystem::Get().Register(this);
    AudioSystem::Get().backend().SetVolume(channel_, volume_);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Release();
}

void AudioSource::OnDestroy() { Release(); }

AudioSource::~AudioSource() { Release(); }

void AudioSource::Release() {
    if (!Registered()) return;
    AudioSystem::Get().Unregister(this, channel_);
    channel_ = 0;
}

}  // namespace k9
