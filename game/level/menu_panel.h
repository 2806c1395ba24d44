#pragma once
// The menu panel the menu scene opens on: written by the gameplay buttons that
// go back to the menu, read by the menu's panel router (which knows it as
// EnableRespectivePanel::menuPanelNum). Lives for the process.
namespace game::menupanel {

inline constexpr int kMainMenu = 1;
inline constexpr int kMissionSelection = 2;
inline constexpr int kGarage = 3;

inline int& Number() {
    static int number = kMainMenu;
    return number;
}

}  // namespace game::menupanel
