#pragma once
// One gun (or the baton) of the player. A shot casts, for each pellet inside
// the spread cone, a ray and then a thin sphere (the second cast); every cast
// that strikes a collider goes through HitObject. The game's hit rules come in
// through `hitHook`, which runs after the kit has pushed and damaged what was
// struck and before the kit draws its impact effects.
#include <functional>
#include <random>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "kits/fps/weapon_stats.h"

namespace k9 {
struct RaycastHit;
}

namespace k9::kits {

inline constexpr float kSecondCastRadius = 0.05f;
// Flesh impacts drawn per shot; later flesh strikes of the same shot draw none.
inline constexpr int kFleshImpactsPerShot = 3;

enum class HitResult {
    Continue,  // the kit draws its impact effects as usual
    Handled,   // the rules dealt with this hit: no impact effect, no bullet mark
};

class Weapon : public Component {
public:
    using HitHook = std::function<HitResult(Weapon& weapon, const RaycastHit& hit, const Vec3& direction)>;

    WeaponStats stats;
    bool carried = true;  // the manager only equips carried weapons
    int ammo = -1;        // in the magazine; -1 fills it at first use
    int reserve = 0;      // filled from stats at first use
    unsigned seed = 1;    // spread is seeded so a run repeats
    HitHook hitHook;      // the game's rules; first casts only
    // Told of whatever a first cast strikes (the HUD's hit marker).
    std::function<void(GameObject& struck)> strikeListener;
    Ref<GameObject> muzzleFlash;  // shown for flashTime after each shot
    float flashTime = 0.05f;
    // Played through the weapon's audio source; the shot is that source's clip.
    AudioClipPtr emptyClip, reloadClip;

    // Fires if the rate, the magazine and a reload allow it. True when a shot left.
    bool TryFire(const Vec3& origin, const Vec3& forward);
    // The routine every striking cast goes through.
    void HitObject(const RaycastHit& hit, const Vec3& direction, bool isSecondCast);

    void StartReload();
    void CancelReload();
    bool reloading() const { return reloading_; }
    // 0..1 through the reload under way; 0 when not reloading.
    float reloadProgress() const;
    bool CanFire() const;
    int shotsFired() const { return shotsFired_; }
    int fleshStrikesThisShot() const { return fleshStrikes_; }
    // Directions of the pellets of the next shot around `forward` (spread applied).
    Vec3 PelletDirection(const Vec3& forward);

    void Update() override;
    void OnDisable() override;

    // Impact counters, for the HUD and tests.
    int fleshImpactsDrawn = 0;
    int impactsDrawn = 0;
    int bulletMarksDrawn = 0;

private:
    void FillIfUnset();
    void CastPellet(const Vec3& origin, const Vec3& direction);

    std::mt19937 rng_{1};
    bool seeded_ = false;
    double nextShotTime_ = -1;
    double nextEmptyClick_ = -1;
    bool reloading_ = false;
    double reloadLeft_ = 0;
    float flashLeft_ = 0;
    int shotsFired_ = 0;
    int fleshStrikes_ = 0;
};

}  // namespace k9::kits
