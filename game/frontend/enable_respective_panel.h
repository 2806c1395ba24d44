#pragma once
// The menu canvas's panel router: each time the menu scene opens it shows the
// one panel named by the process-wide panel number. The panels are authored
// hidden so the router reads the number the previous scene left before any
// panel's opening overwrites it.
#include "engine/core/core.h"
#include "game/level/menu_panel.h"

namespace game::frontend {

// The gun shop writes this on opening; the router has no case for it and
// opens the main menu.
inline constexpr int kGunShopPanel = 4;

class EnableRespectivePanel : public k9::Component {
public:
    // Shared with the gameplay buttons that return to the menu; lives for the process.
    static inline int& menuPanelNum = menupanel::Number();

    k9::Ref<k9::GameObject> MenuPanel;
    k9::Ref<k9::GameObject> PlayerSelectionPanel;  // the BMX garage
    k9::Ref<k9::GameObject> MissionSelectionPanel;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game::frontend
