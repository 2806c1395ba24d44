#pragma once
// The BMX garage: the three riders, each on their bike, turning on a stand
// one at a time, with stats and price; arrows to browse, buying with coins,
// and `Next` into the gun shop. Its back action returns to mission selection.
#include <set>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace k9 {
class Text;
}

namespace game::frontend {

class Garrage : public k9::Component {
public:
    k9::Ref<k9::GameObject> MissionSelectionPanel;
    k9::Ref<k9::GameObject> GunsPanel;
    int count = 0;
    std::vector<k9::Ref<k9::GameObject>> characters;
    std::vector<k9::Ref<k9::GameObject>> statPanels;
    std::vector<int> prices = std::vector<int>(3, 0);
    int currCarPrice = 0;
    k9::Ref<k9::Text> price;
    k9::Ref<k9::Text> TotalEarning;
    k9::Ref<k9::GameObject> buyBtn, nextBtn, lockPic, cashDialog;
    // The 3D stand with the riders and their dogs; shown while the garage is
    // open and hidden with the models behind the cash dialog.
    k9::Ref<k9::GameObject> stage;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void LeftArrow();
    void RightArrow();
    void Buy();
    void Ok();
    void Next();
    void Back();

private:
    int CharacterCount() const { return int(characters.size()); }
    void ShowOnly(int c);
    void HideAll();
    void ToMissionSelection();

    std::set<std::string> warnedPrices_;
};

}  // namespace game::frontend
