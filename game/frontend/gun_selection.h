#pragma once
// The gun shop: the five guns one at a time on a turning stand, each with its
// stats and price; arrows and gun buttons to browse, buying with coins, skins
// on the shared gun materials, and `Next` into the gameplay scene behind the
// loading bar. Its back action returns to the BMX garage.
#include <set>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace k9 {
class Image;
class Text;
}  // namespace k9

namespace game::frontend {

class GunSelection : public k9::Component {
public:
    k9::Ref<k9::GameObject> GarragePanel;
    k9::Ref<k9::GameObject> loadingUI;
    k9::Ref<k9::Image> loadingBar;

    k9::MaterialPtr m1911_mat, shotgun_mat, mp5_mat, ak47_mat, m4_mat;
    k9::MaterialPtr mp5grip_mat, ak47rec_mat;
    std::vector<k9::TexturePtr> m1911_Tex, shotgun_Tex, mp5_Tex, mp5grip_Tex, ak47_Tex, ak47rec_Tex, m4_Tex;

    int count = 0;    // the gun shown for pricing, buying, skins and going on
    int current = 0;  // preview swap
    int prev = 0;
    std::vector<k9::Ref<k9::GameObject>> guns;
    std::vector<k9::Ref<k9::GameObject>> gunBtns;  // children 0..3 mark the selected one
    std::vector<k9::Ref<k9::GameObject>> statPanels;
    std::vector<int> prices = std::vector<int>(5, 0);
    int currGunPrice = 0;
    k9::Ref<k9::Text> price;
    k9::Ref<k9::Text> TotalEarning;
    k9::Ref<k9::GameObject> buyBtn, nextBtn, lockPic, cashDialog;
    // The 3D stand the models turn on; shown while the shop is open.
    k9::Ref<k9::GameObject> stage;

    static constexpr const char* kGameplayScene = "GamePlay";
    static constexpr float kSwapDelay = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void LeftArrow();
    void RightArrow();
    void Select_Gun(int c);
    void ChangeChar(int n);
    void Fun();
    void GunTextureChange(int i);
    void Buy();
    void Ok();
    void Next();
    void Back();
    void OnDisableTween();

    k9::Coroutine LoadScene(std::string scene);

private:
    int GunCount() const { return int(guns.size()); }
    void ShowOnly(int gun);
    void HideAllGuns();
    void MarkButton(int c);
    k9::GameObject* Gun(int i) const;
    int StoredSkin(int gun, size_t skinCount) const;

    std::set<std::string> warnedPrices_;
};

}  // namespace game::frontend
