#pragma once
// The mission selection panel: one button per level, clickable up to the
// highest unlocked level, a marker on the current one, the coin label. A
// level button writes the level to play and opens the BMX garage.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace k9 {
class Image;
class Text;
}  // namespace k9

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
    // Per tile: its three stars, lit up to the best won.
    std::vector<std::vector<k9::Ref<k9::Image>>> stars;
    // The box under the tiles: the mission under the pointer, else the marked one.
    k9::Ref<k9::Text> objectiveTitle;
    k9::Ref<k9::Text> objectiveText;
    std::vector<std::string> names;       // per level; may be short
    std::vector<std::string> objectives;  // per level; may be short

    void OnEnable() override;
    void Update() override;

    void LevelSelected(int num);
    void Back();

    // The level whose objective the box shows.
    int shownObjective() const { return shownObjective_; }

private:
    void ShowMarker(int level, bool on);
    void ShowStars();
    void ShowObjective(int level);
    int shownObjective_ = -1;
};

}  // namespace game::frontend
