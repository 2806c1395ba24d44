#include "game/frontend/enable_respective_panel.h"

#include "game/frontend/menu_common.h"

namespace game::frontend {

void EnableRespectivePanel::Awake() { k9::Time::timeScale = 1; }

void EnableRespectivePanel::OnEnable() {
    const int panel = menuPanelNum;
    // Hide first, so a panel being shown is the last one whose opening runs.
    SetShown(MenuPanel, false);
    SetShown(PlayerSelectionPanel, false);
    SetShown(MissionSelectionPanel, false);
    switch (panel) {
        case menupanel::kGarage: SetShown(PlayerSelectionPanel, true); break;
        case menupanel::kMissionSelection: SetShown(MissionSelectionPanel, true); break;
        default: SetShown(MenuPanel, true); break;
    }
}

}  // namespace game::frontend
