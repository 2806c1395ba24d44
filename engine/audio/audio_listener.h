#pragma once
// The ear of the game: one volume over all game audio and one pause for all
// of it. Both are process-wide and outlive scene loads.
namespace k9 {

class AudioListener {
public:
    // 0..1; values outside are clamped.
    static void SetVolume(float volume);
    static float volume() { return volume_; }
    // While paused nothing sounds and no clip advances; isPlaying stays true.
    static void SetPause(bool paused);
    static bool pause() { return pause_; }
    // Back to full volume, unpaused (start-up and tests).
    static void Reset();

private:
    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
};

}  // namespace k9
