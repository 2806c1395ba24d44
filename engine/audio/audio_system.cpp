#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"

namespace k9 {

AudioSystem& AudioSystem::Get() {
    static AudioSystem* system = new AudioSystem();  // lives for the process, past any engine
    // AddSystem ignores repeats, and a test's next engine gets it again.
    if (Engine* e = Engine::Current()) e->AddSystem(system);
    return *system;
}

void AudioSystem::SetBackend(IAudioBackend* backend) {
    IAudioBackend& old = this->backend();
    backend_ = backend;
    IAudioBackend& b = this->backend();
    b.SetMasterVolume(AudioListener::volume());
    b.SetGlobalPause(AudioListener::pause());
    if (&b == &old) return;
    // The device may open after the first sources (the menu's music) started:
    // they carry on in the new mixer, from the top of their clips.
    for (AudioSource* source : sources_) {
        old.CloseChannel(source->channel());
        b.OpenChannel(source->channel());
        source->Reattach();
    }
}

void AudioSystem::EarlyUpdate() { Advance(Time::unscaledDeltaTime); }

void AudioSystem::Advance(double seconds) {
    if (AudioListener::pause() || seconds <= 0) return;
    // A source may stop itself here, but none leaves the list during the walk.
    for (size_t i = 0; i < sources_.size(); ++i) {
        sources_[i]->Advance(seconds);
        sources_[i]->UpdateSpatial();
    }
    for (PointSound& p : points_) {
        p.remaining -= seconds;
        if (p.remaining <= 0) backend().CloseChannel(p.channel);
        else PlacePoint(p);
    }
    std::erase_if(points_, [](const PointSound& p) { return p.remaining <= 0; });
}

void AudioSystem::PlacePoint(const PointSound& p) {
    Vec3 rel = p.at - AudioListener::position();
    const float gain = AudioSource::DistanceGain(glm::length(rel), p.minDistance, p.maxDistance);
    rel.y = 0;
    const float flat = glm::length(rel);
    const float pan =
        flat > 0.01f ? 0.8f * std::clamp(glm::dot(rel / flat, AudioListener::right()), -1.0f, 1.0f) : 0.0f;
    backend().SetSpatial(p.channel, gain, pan);
}

void AudioSystem::PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& at, float volume, float minDistance,
                                  float maxDistance) {
    if (!clip || clip->length() <= 0) return;
    // Beyond hearing it costs nothing.
    if (glm::length(at - AudioListener::position()) >= maxDistance) return;
    PointSound p{nextChannel_++, double(clip->length()), at, minDistance, maxDistance};
    IAudioBackend& b = backend();
    b.OpenChannel(p.channel);
    b.SetVolume(p.channel, std::clamp(volume, 0.0f, 1.0f));
    PlacePoint(p);
    b.PlayOneShot(p.channel, clip, 1.0f);
    points_.push_back(p);
}

IAudioBackend::Channel AudioSystem::Register(AudioSource* source) {
    sources_.push_back(source);
    IAudioBackend::Channel ch = nextChannel_++;
    backend().OpenChannel(ch);
    return ch;
}

void AudioSystem::Unregister(AudioSource* source, IAudioBackend::Channel channel) {
    std::erase(sources_, source);
    backend().CloseChannel(channel);
}

}  // namespace k9
