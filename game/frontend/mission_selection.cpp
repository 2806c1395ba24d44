/*
 * Runs the mission panel from stored progress. Enabling it clamps the unlocked level to the
 * buttons there are, then sets the marker, the stars and the objective box from it. Each frame
 * then opens the buttons up to that level and points the objective box at the tile under the
 * pointer. Choosing a level stores it in General::CurrentLevel and hands over to the garage, while
 * Back or Escape returns to the main menu.
 */
#include "game/frontend/mission_selection.h"

#include <fmt/format.h>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/enable_respective_panel.h"
#include "game/frontend/garrage.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/menu_common.h"
#include "game/level/ad_requests.h"
#include "game/level/general.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

using k9::Prefs;

namespace {

// Null for a missing button or one with too few children. Only the upper bound is checked, so the
// index must not be negative.
k9::GameObject* ChildOf(const k9::Ref<k9::GameObject>& button, int index) {
    if (!button || index >= button->childCount()) return nullptr;
    return button->GetChild(index);
}

}  // namespace

void MissionSelection::ShowMarker(int level, bool on) {
    if (level < 0 || level >= int(Buttons.size())) return;
    if (k9::GameObject* marker = ChildOf(Buttons[size_t(level)], 0)) marker->SetActive(on);
}

void MissionSelection::OnEnable() {
    EnableRespectivePanel::menuPanelNum = menupanel::kMissionSelection;
    adrequests::HideBanner();
    adrequests::ShowBanner(adrequests::kMenuSequence);

    const int count = int(Buttons.size());
    unlockedLevels = Prefs::GetInt(keys::kUnlockedLevels);
    // Levels count from 0, so with 10 buttons a stored 10 becomes 9 and is written back. With no
    // buttons the stored value is left alone.
    if (count > 0 && unlockedLevels >= count) {
        unlockedLevels = count - 1;
        Prefs::SetInt(keys::kUnlockedLevels, unlockedLevels);
    }
    // Corrected in memory only; the stored value stays negative, so the warning returns each time
    // the panel opens.
    if (unlockedLevels < 0) {
        k9::Log::Warning("Stored \"{}\" = {} is below 0; using 0", keys::kUnlockedLevels, unlockedLevels);
        unlockedLevels = 0;
    }
    for (int i = 0; i < count; ++i) ShowMarker(i, false);
    ShowMarker(unlockedLevels, true);
    ShowStars();
    // Forces the box to be rewritten: ShowObjective skips a level already shown, but its text also
    // depends on unlockedLevels, which may have changed since.
    shownObjective_ = -1;
    ShowObjective(unlockedLevels);
}

void MissionSelection::ShowStars() {
    constexpr k9::Color kLit{1, 0.82f, 0.2f, 1}, kUnlit{1, 1, 1, 0.18f};
    for (int level = 0; level < int(stars.size()); ++level) {
        const int best = keys::BestStars(level);
        // A best of 2 lights stars 0 and 1 and leaves star 2 dim.
        for (int k = 0; k < int(stars[size_t(level)].size()); ++k)
            if (k9::Image* star = stars[size_t(level)][size_t(k)].get()) star->color = k < best ? kLit : kUnlit;
    }
}

void MissionSelection::ShowObjective(int level) {
    if (level == shownObjective_ || level < 0) return;
    shownObjective_ = level;
    const std::string name = level < int(names.size()) ? names[size_t(level)] : std::string();
    if (objectiveTitle)
        objectiveTitle->text =
            name.empty() ? fmt::format("MISSION {}", level + 1) : fmt::format("MISSION {}  ·  {}", level + 1, name);
    if (!objectiveText) return;
    // unlockedLevels is an index and missions are shown from 1: with unlockedLevels 3, mission 4
    // is the last open one and the one named here.
    if (level > unlockedLevels)
        objectiveText->text = fmt::format("Locked: win mission {} to open it.", unlockedLevels + 1);
    else objectiveText->text = level < int(objectives.size()) ? objectives[size_t(level)] : std::string();
}

void MissionSelection::Update() {
    if (k9::Input::GetKeyDown(k9::Key::Escape)) {
        Back();
        return;
    }
    ShowCoins(TotalEarning);
    // Opens buttons only; the authored state is the locked one.
    for (int i = 0; i <= unlockedLevels && i < int(Buttons.size()); ++i) {
        const k9::Ref<k9::GameObject>& b = Buttons[size_t(i)];
        if (!b) continue;
        if (auto* button = b->GetComponent<k9::Button>()) button->interactable = true;
        if (k9::GameObject* lock = ChildOf(b, 2)) lock->SetActive(false);
    }
    // The objective of the tile under the pointer, else of the marked one.
    int shown = unlockedLevels;
    for (int i = 0; i < int(Buttons.size()); ++i) {
        auto* button = Buttons[size_t(i)] ? Buttons[size_t(i)]->GetComponent<k9::Button>() : nullptr;
        if (!button || !Buttons[size_t(i)]->activeInHierarchy()) continue;
        // A locked tile is not interactable, so hovered() is asked too; that lets the box tell the
        // player what opens it. If several tiles match, the last one wins.
        if (button->state() == k9::ButtonState::Highlighted || button->state() == k9::ButtonState::Pressed ||
            (!button->interactable && button->hovered()))
            shown = i;
    }
    ShowObjective(shown);
}

void MissionSelection::LevelSelected(int num) {
    PlayClick();
    EnableRespectivePanel::menuPanelNum = menupanel::kGarage;
    General::CurrentLevel = num;
    // Only the marker set by OnEnable is cleared here. One left on the chosen level goes the next
    // time OnEnable clears them all.
    ShowMarker(unlockedLevels, false);
    ShowMarker(num, true);
    gameObject()->SetActive(false);
    SetEnabled(false);
    if (SelectionPanel) {
        SelectionPanel->SetActive(true);
        if (auto* garage = SelectionPanel->GetComponent<Garrage>()) garage->SetEnabled(true);
    }
}

void MissionSelection::Back() {
    PlayClick();
    gameObject()->SetActive(false);
    // The component is disabled along with its object, so whoever reopens this panel must turn on
    // both, as is done for the main menu below.
    SetEnabled(false);
    // Hidden before the main menu opens, so its opening shows the banner again.
    adrequests::HideBanner();
    if (MainMenuPanel) {
        MainMenuPanel->SetActive(true);
        if (auto* menu = MainMenuPanel->GetComponent<Main_Menu>()) menu->SetEnabled(true);
    }
}

}  // namespace game::frontend
