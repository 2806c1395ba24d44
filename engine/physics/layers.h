#pragma once
// The physics layers every part of the game agrees on, by name. An object's
// `layer` is one of these; bit n of a query mask stands for layer n.
#include <cstdint>

#include "engine/physics/layer_mask.h"

namespace k9::layers {

inline constexpr int kDefault = 0;
// Effects and props that shots still damage, like the default layer.
inline constexpr int kEffects = 1;
// Sensing volumes (triggers, the dogs' traffic sensor): shots pass through them,
// so they never shield whoever stands inside.
inline constexpr int kIgnoreShots = 2;
inline constexpr int kUI = 5;
// The shooter kit's characters: bodies and the "Flesh" body parts.
inline constexpr int kCharacters = 13;

// Everything a shot can strike.
inline constexpr uint32_t kShotMask = ~LayerMask::Layer(kIgnoreShots);
// Solid colliders a walker or the bike bumps into: not the characters' limbs,
// which would make them snag on each other.
inline constexpr uint32_t kMoverBlockers = kAllLayers & ~LayerMask::Layer(kCharacters);

// The layers on which a shot damages destructible props.
inline constexpr bool TakesPropDamage(int layer) { return layer == kDefault || layer == kEffects; }

}  // namespace k9::layers
