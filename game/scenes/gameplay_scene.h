#pragma once
// The gameplay scene "GamePlay": the city template, the 15 level roots with
// their start points, the three dogs, the bike and rider, the on-foot rig,
// both control layouts, the HUD and second canvas, the dialogs, the loading
// screen, the click and music players, and the level controller that wires it
// all up when the scene opens.
#include "engine/core/core.h"
#include "game/level/level_table.h"

namespace game {

inline constexpr const char* kGameplaySceneName = "GamePlay";
inline constexpr const char* kMenuSceneName = "Menu";
// The copy of the city template made at set-up.
inline constexpr const char* kCityName = "City";
inline constexpr const char* kDogNames[3] = {"DalmatianLP", "DobermannLP", "GermanShepherdLP"};

// The build-list entry: reads the shipped level data.
void BuildGameplayScene(k9::Scene& scene, k9::LoadContext& ctx);
// With level data at hand (tests).
void BuildGameplayScene(k9::Scene& scene, const LevelTable& table);

}  // namespace game
