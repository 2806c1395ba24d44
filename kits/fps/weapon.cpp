/*
 * Handles a gun's firing, spread, reloading and muzzle flash. TryFire fills the ammunition on
 * first use, asks CanFire, sets the time of the next shot and hands each pellet's direction to
 * CastPellet. Emptying the magazine starts a reload, and Update moves the rounds out of the
 * reserve only once the reload timer has run out. Disabling the weapon therefore cancels a reload
 * without losing rounds.
 */
#include "kits/fps/weapon.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"

namespace k9::kits {

void Weapon::FillIfUnset() {
    if (!seeded_) {
        rng_.seed(seed);
        seeded_ = true;
    }
    // A negative count means unset. Code that sets ammo itself before first use must set reserve
    // too, because neither is filled then.
    if (ammo < 0) {
        ammo = stats.magazineSize;
        reserve = stats.reserveAmmo;
    }
}

bool Weapon::CanFire() const {
    if (reloading_) return false;
    if (stats.magazineSize > 0 && ammo == 0) return false;
    return nextShotTime_ < 0 || Time::time + kTimeEpsilon >= nextShotTime_;
}

Vec3 Weapon::PelletDirection(const Vec3& forward) {
    FillIfUnset();
    Vec3 f = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0, 0, 1);
    if (stats.spread <= 0) return f;
    // Uniform over the cone's cap.
    std::uniform_real_distribution<float> u01(0.0f, 1.0f);
    float cosMax = std::cos(stats.spread * kDeg2Rad);
    // Drawing the cosine evenly, rather than the angle, keeps pellets from crowding the centre. A
    // draw of 0 gives the axis, and draws near 1 approach the cone's edge.
    float cosT = 1 - u01(rng_) * (1 - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    float phi = u01(rng_) * 6.2831853f;
    // Near vertical the y axis is almost parallel to the aim and the cross product would shrink
    // towards zero, so the x axis takes over.
    Vec3 helper = std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 right = glm::normalize(glm::cross(helper, f));
    Vec3 up = glm::cross(f, right);
    return glm::normalize(f * cosT + (right * std::cos(phi) + up * std::sin(phi)) * sinT);
}

bool Weapon::TryFire(const Vec3& origin, const Vec3& forward) {
    FillIfUnset();
    if (!CanFire()) {
        if (stats.magazineSize > 0 && ammo == 0 && !reloading_) {
            // The trigger on an empty gun clicks, once in a while however long it is held.
            if (emptyClip && (nextEmptyClick_ < 0 || Time::time >= nextEmptyClick_)) {
                if (auto* sound = GetComponent<AudioSource>(); sound && sound->isActiveAndEnabled())
                    sound->PlayOneShot(emptyClip);
                nextEmptyClick_ = Time::time + 0.35;
            }
            StartReload();
        }
        return false;
    }
    // At 2.5 shots a second the next shot is 0.4 s away. The 0.01 floor prevents a division by
    // zero.
    nextShotTime_ = Time::time + 1.0 / std::max(stats.fireRate, 0.01f);
    if (stats.magazineSize > 0) --ammo;
    ++shotsFired_;
    fleshStrikes_ = 0;
    if (auto* sound = GetComponent<AudioSource>(); sound && sound->isActiveAndEnabled())
        sound->PlayOneShot(sound->clip);
    if (GameObject* flash = muzzleFlash.get()) {
        flash->SetActive(true);
        flashLeft_ = flashTime;
    }
    for (int p = 0; p < std::max(1, stats.pellets); ++p) CastPellet(origin, PelletDirection(forward));
    if (stats.magazineSize > 0 && ammo == 0) StartReload();
    return true;
}

void Weapon::StartReload() {
    FillIfUnset();
    if (reloading_ || stats.magazineSize <= 0 || ammo >= stats.magazineSize) return;
    if (reserve == 0) return;
    reloading_ = true;
    reloadLeft_ = stats.reloadTime;
    if (reloadClip)
        if (auto* sound = GetComponent<AudioSource>(); sound && sound->isActiveAndEnabled())
            sound->PlayOneShot(reloadClip);
}

void Weapon::CancelReload() {
    reloading_ = false;
    reloadLeft_ = 0;
}

void Weapon::OnDisable() {
    CancelReload();
    flashLeft_ = 0;
    if (GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
}

float Weapon::reloadProgress() const {
    if (!reloading_ || stats.reloadTime <= 0) return 0;
    return std::clamp(1.0f - float(reloadLeft_) / stats.reloadTime, 0.0f, 1.0f);
}

void Weapon::Update() {
    if (flashLeft_ > 0) {
        flashLeft_ -= Time::deltaTime;
        if (flashLeft_ <= 0)
            if (GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
    }
    if (!reloading_) return;
    reloadLeft_ -= Time::deltaTime;
    if (!Elapsed(-reloadLeft_, 0)) return;
    reloading_ = false;
    // With a magazine of 10, 3 rounds loaded and 4 in reserve, want is 7 and take is 4, leaving 7
    // loaded and 0 in reserve. A negative reserve is endless and stays unchanged.
    int want = stats.magazineSize - ammo;
    int take = reserve < 0 ? want : std::min(want, reserve);
    ammo += take;
    if (reserve > 0) reserve -= take;
}

}  // namespace k9::kits
