#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace k9 {

void AudioListener::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::Get().backend().SetMasterVolume(volume_);
}

void AudioListener::SetPause(bool paused) {
    pause_ = paused;
    AudioSystem::Get().backend().SetGlobalPause(pause_);
}

void AudioListener::Reset() {
    SetVolume(1.0f);
    SetPause(false);
}

}  // namespace k9
