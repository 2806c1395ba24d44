#pragma once
// Names and tags the mission scripts and the level content agree on.
#include <string>

#include "engine/core/core.h"
#include "engine/physics/collider.h"

namespace game {

using k9::GameObject;

// The box the bike carries; no other collider sets off a level trigger.
inline constexpr const char* kBikeColliderName = "collider_01";

inline constexpr const char* kTagFlesh = "Flesh";
inline constexpr const char* kTagInnocent = "innocent";
inline constexpr const char* kTagKidnapper = "kidnapper";
inline constexpr const char* kTagPolice = "police";
inline constexpr const char* kTagBomber = "suicidebomber";
inline constexpr const char* kTagWrongGuy = "wrongGuy";
inline constexpr const char* kTagWolves = "wolves";

inline bool IsBikeCollider(const k9::Collider* c) {
    return c && c->gameObject() && c->gameObject()->name == kBikeColliderName;
}

inline bool IsCharacterTag(const std::string& tag) {
    return tag == kTagInnocent || tag == kTagKidnapper || tag == kTagPolice || tag == kTagBomber ||
           tag == kTagWrongGuy || tag == kTagWolves;
}

}  // namespace game
