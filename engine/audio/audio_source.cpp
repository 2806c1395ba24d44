/*
 * Drives one mixer channel per enabled source and keeps its own clock of what should be sounding.
 * OnEnable registers for a channel, and the playback calls then send clips, volumes and pauses to
 * the backend. Advance moves the clock on, ending finished clips, fades and one-shots, while
 * UpdateSpatial sends distance gain and pan. OnDisable stops everything and gives the channel
 * back; a channel of 0 means not registered.
 */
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
    // The pause covers the whole channel, so clearing it here also lets held one-shots continue.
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
    // The clip's length is stored as a countdown, which Advance uses to decide when the voice is
    // over.
    shots_.push_back({backend.PlayOneShot(channel_, oneShot, std::max(0.0f, volumeScale)), double(oneShot->length())});
}

float AudioSource::DistanceGain(float distance, float minDistance, float maxDistance) {
    minDistance = std::max(0.01f, minDistance);
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    // Inverse distance, as loudness falls in the open, eased to nothing at the far edge.
    const float t = (distance - minDistance) / std::max(0.01f, maxDistance - minDistance);
    // With the default range of 4 to 70, a distance of 37 gives t = 0.5 and a gain of 4/37 * 0.75,
    // about 0.08.
    return minDistance / distance * (1.0f - t * t);
}

void AudioSource::UpdateSpatial() {
    if (!Registered()) return;
    float gain = 1, pan = 0;
    if (spatial && gameObject()) {
        Vec3 rel = gameObject()->transform.position() - AudioListener::position();
        const float d = glm::length(rel);
        gain = DistanceGain(d, minDistance, maxDistance);
        // Height counts towards distance but not towards pan; a sound straight overhead stays
        // centred.
        rel.y = 0;
        const float flat = glm::length(rel);
        // Never all in one ear: a sound beside the player is still heard by both.
        if (flat > 0.01f) pan = 0.8f * std::clamp(glm::dot(rel / flat, AudioListener::right()), -1.0f, 1.0f);
    }
    // Compared with the values last sent, not last computed, so slow drift still adds up to an
    // update.
    if (std::abs(gain - sentGain_) < 0.002f && std::abs(pan - sentPan_) < 0.01f) return;
    sentGain_ = gain;
    sentPan_ = pan;
    AudioSystem::Get().backend().SetSpatial(channel_, gain, pan);
}

void AudioSource::Reattach() {
    if (!Registered()) return;
    auto& backend = AudioSystem::Get().backend();
    shots_.clear();  // one-shots stayed with the old mixer
    fadeVoice_ = 0;
    backend.SetVolume(channel_, volume_);
    // Gain is never negative, so -1 always differs enough to force the send.
    sentGain_ = -1;  // sent again below
    UpdateSpatial();
    if (!playing_ || !clip) return;
    backend.Play(channel_, clip, volume_, loop);
    position_ = 0;
    if (paused_) backend.SetPaused(channel_, true);
}

void AudioSource::CrossFade(const AudioClipPtr& next, float seconds) {
    if (!Registered()) {
        Log::Warning("Can not play a disabled audio source ({})", gameObject() ? gameObject()->name : "?");
        return;
    }
    auto& backend = AudioSystem::Get().backend();
    if (!playing_ || !clip || paused_ || seconds <= 0) {
        clip = next;
        Play();
        return;
    }
    if (fadeVoice_) backend.StopVoice(fadeVoice_);  // a fade still going: its oldest clip goes now
    // The old clip becomes a voice of its own, which frees the channel for the next clip while
    // both sound.
    fadeVoice_ = backend.DetachClip(channel_);
    clip = next;
    backend.Play(channel_, clip, volume_, loop);
    // The new clip starts silent; otherwise it would sound at full level until the next Advance.
    backend.SetClipScale(channel_, 0.0f);
    position_ = 0;
    fadeTime_ = 0;
    fadeLength_ = seconds;
}

void AudioSource::Stop() {
    if (Registered()) {
        auto& backend = AudioSystem::Get().backend();
        backend.StopClip(channel_);
        if (fadeVoice_) backend.StopVoice(fadeVoice_);
        // Voices must be stopped before shots_ is cleared, as their handles are kept nowhere else
        // here.
        for (const Shot& s : shots_) backend.StopVoice(s.voice);
        backend.SetPaused(channel_, false);
    }
    shots_.clear();
    fadeVoice_ = 0;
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
            // Keeps the overshoot: in a 4 s loop, 3.9 s plus 0.25 s becomes 0.15 s. A looping clip
            // of zero length takes the other branch and ends.
            position_ = std::fmod(position_, len);
        } else if (position_ >= len) {
            playing_ = false;
            position_ = 0;
            backend.StopClip(channel_);
        }
    }
    if (fadeVoice_) {
        fadeTime_ += seconds;
        // A quarter of the way through, the new clip is at about 0.38 and the old at 0.92; the
        // squares add up to 1.
        const double k = std::min(1.0, fadeTime_ / std::max(1e-6, fadeLength_));
        // Equal power: the sum stays as loud through the fade.
        backend.SetClipScale(channel_, float(std::sin(k * 1.5707963)));
        backend.SetVoiceScale(fadeVoice_, float(std::cos(k * 1.5707963)));
        if (k >= 1.0) {
            backend.StopVoice(fadeVoice_);
            fadeVoice_ = 0;
        }
    }
    for (Shot& s : shots_) {
        s.remaining -= seconds;
        if (s.remaining <= 0) backend.StopVoice(s.voice);
    }
    // Erased after the loop, since removing entries inside it would invalidate the iteration.
    std::erase_if(shots_, [](const Shot& s) { return s.remaining <= 0; });
}

void AudioSource::OnEnable() {
    if (!Registered()) {
        channel_ = AudioSystem::Get().Register(this);
        // Taken as the new channel's starting state, so UpdateSpatial sends nothing for a source
        // at full gain and centre.
        sentGain_ = 1;
        sentPan_ = 0;
    }
    AudioSystem::Get().backend().SetVolume(channel_, volume_);
    UpdateSpatial();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Stop must come first: Release clears the channel, after which Stop would no longer reach the
    // backend.
    Stop();
    Release();
}

void AudioSource::OnDestroy() { Release(); }

AudioSource::~AudioSource() { Release(); }

void AudioSource::Release() {
    // Disable, destroy and the destructor can all arrive here; only the first call with a channel
    // unregisters it.
    if (!Registered()) return;
    AudioSystem::Get().Unregister(this, channel_);
    channel_ = 0;
}

}  // namespace k9
