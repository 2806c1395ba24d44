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
    backend_ = backend;
    IAudioBackend& b = this->backend();
    b.SetMasterVolume(AudioListener::volume());
    b.SetGlobalPause(AudioListener::pause());
}

void AudioSystem::EarlyUpdate() { Advance(Time::unscaledDeltaTime); }

void AudioSystem::Advance(double seconds) {
    if (AudioListener::pause() || seconds <= 0) return;
    // A source may stop itself here, but none leaves the list during the walk.
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(seconds);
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
