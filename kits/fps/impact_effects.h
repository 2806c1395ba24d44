#pragma once
// Short-lived marks left by shots: a puff where a bullet struck, a red burst on
// flesh, a dark bullet mark on solid surfaces. Each is a small scene object
// that removes itself after a few seconds.
#include "engine/core/core.h"

namespace k9 {
struct RaycastHit;
}

namespace k9::kits {

inline constexpr float kImpactLifetime = 1.0f;
inline constexpr float kBulletMarkLifetime = 8.0f;

// Names of the spawned objects, so tests and the HUD can find them.
inline constexpr const char* kFleshImpactName = "FleshImpact";
inline constexpr const char* kImpactName = "Impact";
inline constexpr const char* kBulletMarkName = "BulletMark";

GameObject* SpawnFleshImpact(Scene& scene, const RaycastHit& hit);
GameObject* SpawnImpact(Scene& scene, const RaycastHit& hit);
// Stuck to the struck object so it moves with it.
GameObject* SpawnBulletMark(Scene& scene, const RaycastHit& hit);

}  // namespace k9::kits
