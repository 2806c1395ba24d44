#pragma once
// The menu scene "Menu": one canvas "Canvas" with the panel router and its
// four panels (main menu with its settings and quit dialogs, mission
// selection, BMX garage, gun shop), the 3D stands the garage and the gun shop
// show their models on, the gun shop's loading screen, the click and music
// players.
#include "engine/core/core.h"

namespace game {

// Object names the scene's scripts and tests find.
inline constexpr const char* kMainMenuPanelName = "MainMenuPanel";
inline constexpr const char* kMissionSelectionPanelName = "MissionSelectionPanel";
inline constexpr const char* kGaragePanelName = "GarragePanel";
inline constexpr const char* kGunsPanelName = "GunsPanel";

void BuildMenuScene(k9::Scene& scene);

// Puts the real splash (first) and the menu scene into the build list. Call
// it after the gameplay scenes are registered: it replaces the placeholder
// splash under the same name.
void RegisterFrontEndScenes();

}  // namespace game
