#pragma once
// The menu panel the menu scene opens on, written by the gameplay buttons that
// go back to the menu. The menu's panel router owns this number; until its
// class is in the tree the value lives here, and the swap is this one file.
namespace game::menupanel {

inline constexpr int kMainMenu = 1;
inline constexpr int kMissionSelection = 2;
inline constexpr int kGarage = 3;

inline int& Number() {
    static int number = kMainMenu;
    return number;
}

}  // namespace game::menupanel
