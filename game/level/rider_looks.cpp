/*
 * Maps a character index to a fixed table of colours, names and outfit flags, built at compile
 * time and handed out by reference. An index outside the table is logged and gets the first row,
 * so a caller receives a usable row in either case.
 */
#include "game/level/rider_looks.h"

#include "engine/core/log.h"
#include "game/level/saved_keys.h"

namespace game {

namespace {

// Row order is the saved character index, and fields fill RiderLook by position. A new row needs
// kCharacterCount raised with it.
constexpr RiderLook kLooks[keys::kCharacterCount] = {
    {"PATROL",
     {0.1f, 0.18f, 0.42f, 1},
     {0.55f, 0.7f, 0.9f, 1},
     {0.95f, 0.95f, 0.95f, 1},
     {0.85f, 0.12f, 0.12f, 1},
     {0.85f, 0.85f, 0.88f, 1},
     {0.95f, 0.95f, 0.93f, 1},
     {0.08f, 0.08f, 0.08f, 1},
     "DALMATIAN",
     false},
    {"NIGHT",
     {0.1f, 0.1f, 0.12f, 1},
     {0.3f, 0.3f, 0.34f, 1},
     {0.15f, 0.15f, 0.15f, 1},
     {0.1f, 0.45f, 0.9f, 1},
     {0.95f, 0.75f, 0.1f, 1},
     {0.1f, 0.08f, 0.07f, 1},
     {0.6f, 0.36f, 0.16f, 1},
     "DOBERMANN",
     false},
    {"RANGER",
     {0.56f, 0.5f, 0.34f, 1},
     {0.8f, 0.74f, 0.56f, 1},
     {0.12f, 0.3f, 0.2f, 1},
     {0.15f, 0.7f, 0.25f, 1},
     {0.2f, 0.2f, 0.2f, 1},
     {0.62f, 0.42f, 0.2f, 1},
     {0.12f, 0.1f, 0.08f, 1},
     "GERMAN SHEPHERD",
     true},
};

}  // namespace

const RiderLook& RiderLookOf(int character) {
    if (character >= 0 && character < keys::kCharacterCount) return kLooks[character];
    k9::Log::Warning("Character {} is outside 0..{}; using 0", character, keys::kCharacterCount - 1);
    return kLooks[0];
}

}  // namespace game
