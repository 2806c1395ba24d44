/*
 * Keeps the global volume, pause and hearing pose in static state, passing volume and pause on to
 * the current audio backend. The pose comes from a followed object or from fixed vectors.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"

namespace k9 {

void AudioListener::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::Get().backend().SetMasterVolume(volume_);
}

void AudioListener::SetPause(bool paused) {
    pause_ = paused;
    AudioSystem::Get().backend().SetGlobalPause(pause_);
}

void AudioListener::Follow(GameObject* ear) { ear_ = ear; }

void AudioListener::Place(const Vec3& position, const Vec3& right) {
    ear_ = nullptr;
    position_ = position;
    right_ = right;
}

Vec3 AudioListener::position() {
    // Each read refreshes the stored position, so when the object is gone the last one read
    // remains in use.
    if (GameObject* e = ear_.get()) position_ = e->transform.position();
    return position_;
}

Vec3 AudioListener::right() {
    if (GameObject* e = ear_.get()) right_ = e->transform.right();
    return right_;
}

void AudioListener::Reset() {
    SetVolume(1.0f);
    SetPause(false);
    Place(Vec3(0, 0, 0), Vec3(1, 0, 0));
}

}  // namespace k9
