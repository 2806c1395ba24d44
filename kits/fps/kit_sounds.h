#pragma once
// The shooter kit's sounds, asked for by event name from the game's catalogue
// (through the sound bank); a kit used without one synthesises its own.
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_bank.h"

namespace k9::kits {

inline AudioClipPtr KitSound(std::string_view event, ClipKind fallback) { return SoundBank::EventOr(event, fallback); }

// A weapon's own shot: "swing_baton" for the baton, else "shot_<name>".
inline std::string ShotEvent(const std::string& weaponName) {
    return weaponName == "baton" ? "swing_baton" : "shot_" + weaponName;
}

}  // namespace k9::kits
