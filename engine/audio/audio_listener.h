#pragma once
// The ear of the game: one volume over all game audio and one pause for all
// of it, and where in the world the player hears from. All process-wide.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace k9 {

class GameObject;

class AudioListener {
public:
    // 0..1; values outside are clamped.
    static void SetVolume(float volume);
    static float volume() { return volume_; }
    // While paused nothing sounds and no clip advances; isPlaying stays true.
    static void SetPause(bool paused);
    static bool pause() { return pause_; }
    // World sounds are heard from this object (the camera, usually), its right
    // side to the right; until one is set, or once it is gone, from Place's pose.
    static void Follow(GameObject* ear);
    static void Place(const Vec3& position, const Vec3& right);
    static Vec3 position();
    static Vec3 right();

    // Back to full volume, unpaused, at the origin (start-up and tests).
    static void Reset();

private:
    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
    static inline Ref<GameObject> ear_;
    static inline Vec3 position_{0, 0, 0};
    static inline Vec3 right_{1, 0, 0};
};

}  // namespace k9
