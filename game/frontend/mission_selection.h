#pragma once
// The mission selection panel: one button per level, clickable up to the
// highest unlocked level, a marker on the current one, the coin label. A
// level button writes the level to play and opens the BMX garage.
#include <vector>

#include "engine/core/core.h"

namespace k9 {
class Text;
}

namespace game::frontend {

class MissionSelection : public k9::Component {
public:
    k9::Ref<k9::GameObject> MainMenuPanel;
    k9::Ref<k9::GameObject> SelectionPanel;  // the BMX garage
    k9::Ref<k9::Text> TotalEarning;
    int unlockedLevels = 0;
    // Level order. Child 0 is the marker, child 2 the lock; authored not
    // clickable, locked and unmarked.
    std::vector<k9::Ref<k9::GameObject>> Buttons;

    void OnEnable() override;
    void Update() override;

    void LevelSelected(int num);
    void Back();

private:
    void ShowMarker(int level, bool on);
};

}  // namespace game::frontend
