/*
 * Runs the gun shop around `count`, the gun that the arrows and gun buttons pick and that pricing,
 * buying, skins and `Next` act on; `current` and `prev` follow the separate, delayed preview swap.
 * While no loading screen is up, `Update` handles the back key or refreshes the coins and the shop
 * state. A chosen skin goes both onto the shared material and into the saved values, from which
 * `OnEnable` restores it. `Next` saves the gun, shows the loading screen and starts `LoadScene`;
 * `Back` closes this panel and opens the garage.
 */
#include "game/frontend/gun_selection.h"

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/enable_respective_panel.h"
#include "game/frontend/garrage.h"
#include "game/frontend/menu_common.h"
#include "game/frontend/shop_prices.h"
#include "game/level/ad_requests.h"
#include "game/level/saved_keys.h"
#include "kits/tween/position_tween.h"

namespace game::frontend {

using k9::Prefs;

namespace {

// A held-back load stops here until activation is allowed.
constexpr float kHeldLoadProgress = 0.9f;
// Children from index 4 on are left alone by the marking loops, so a button can carry other
// children there.
constexpr int kButtonMarks = 4;

}  // namespace

// Gives null for an index outside the list. `ChangeChar` stores its argument in `current`
// unchecked, so the bounds check has to be here.
k9::GameObject* GunSelection::Gun(int i) const {
    if (i < 0 || i >= GunCount()) return nullptr;
    return guns[size_t(i)].get();
}

// Resets the saved choice together with `count`, so a new shop starts at gun 0 whatever was saved
// before; `Next` writes the choice again.
void GunSelection::Awake() {
    Prefs::SetInt(keys::kSelectedGun, 0);
    count = 0;
}

void GunSelection::OnEnable() {
    EnableRespectivePanel::menuPanelNum = kGunShopPanel;
    SetShown(stage, true);
    ShowEntering(Gun(current));
    if (count >= 0 && count < int(gunBtns.size()) && gunBtns[size_t(count)]) {
        k9::GameObject* b = gunBtns[size_t(count)].get();
        for (int k = 0; k < kButtonMarks && k < b->childCount(); ++k) b->GetChild(k)->SetActive(true);
    }
    // Only the first materials come back; the second ones keep what they hold.
    const std::pair<k9::MaterialPtr*, std::vector<k9::TexturePtr>*> firsts[] = {{&m1911_mat, &m1911_Tex},
                                                                                {&shotgun_mat, &shotgun_Tex},
                                                                                {&mp5_mat, &mp5_Tex},
                                                                                {&ak47_mat, &ak47_Tex},
                                                                                {&m4_mat, &m4_Tex}};
    // `g` is both the row in `firsts` and the gun number of the saved key, so the rows must stay
    // in gun order.
    for (int g = 0; g < keys::kGunCount; ++g) {
        auto [mat, tex] = firsts[g];
        // The empty list has to be skipped here: `StoredSkin` falls back to 0, which is no valid
        // index into an empty list.
        if (!*mat || tex->empty()) continue;
        (*mat)->SetTexture(k9::Material::kMainTex, (*tex)[size_t(StoredSkin(g, tex->size()))]);
    }
}

void GunSelection::OnDisable() { SetShown(stage, false); }

// Returns an index that fits a list of `skinCount` textures, which must not be empty. With 4 skins
// a stored 7 logs a warning and reads as 0; the stored value itself is not corrected, so the next
// opening warns again.
int GunSelection::StoredSkin(int gun, size_t skinCount) const {
    const int skin = Prefs::GetInt(keys::GunSkinKey(gun));
    if (skin >= 0 && size_t(skin) < skinCount) return skin;
    k9::Log::Warning("Stored \"{}\" = {} is outside 0..{}; using 0", keys::GunSkinKey(gun), skin, int(skinCount) - 1);
    return 0;
}

void GunSelection::Update() {
    // The loading screen covers the shop: nothing under it, the back key included, acts again.
    if (Shown(loadingUI)) return;
    if (k9::Input::GetKeyDown(k9::Key::Escape) && Shown(cashDialog)) {
        // The back key closes the dialog first, as its OK does.
        Ok();
        // Without this return the same key press would pass the next check too and leave the shop
        // along with the dialog.
        return;
    }
    if (k9::Input::GetKeyDown(k9::Key::Escape)) {
        Back();
        return;
    }
    ShowCoins(TotalEarning);
    ShopFrame(*this, currGunPrice, keys::kGunCount, GunCount(), keys::GunPriceKey, warnedPrices_);
}

// An index that matches no gun hides them all.
void GunSelection::ShowOnly(int gun) {
    for (int i = 0; i < GunCount(); ++i) SetShown(guns[size_t(i)], i == gun);
}

void GunSelection::HideAllGuns() {
    for (auto& g : guns) SetShown(g, false);
}

// Sets the marks on every button, on or off, so the previous selection is cleared in the same
// pass.
void GunSelection::MarkButton(int c) {
    for (int i = 0; i < int(gunBtns.size()); ++i) {
        k9::GameObject* b = gunBtns[size_t(i)].get();
        if (!b) continue;
        for (int k = 0; k < kButtonMarks && k < b->childCount(); ++k) b->GetChild(k)->SetActive(i == c);
    }
}

void GunSelection::LeftArrow() {
    PlayClick();
    // Wraps at the low end: with five guns, 0 goes to 4.
    count = count - 1 < 0 ? GunCount() - 1 : count - 1;
    ShowOnly(count);
    MarkButton(count);
}

void GunSelection::RightArrow() {
    PlayClick();
    // Wraps at the high end: with five guns, 4 + 1 reaches the count and goes to 0.
    count = count + 1 >= GunCount() ? 0 : count + 1;
    ShowOnly(count);
    MarkButton(count);
}

// Changes the priced gun and the button marks but no model; swapping the models is the work of
// `ChangeChar`.
void GunSelection::Select_Gun(int c) {
    PlayClick();
    if (c < 0 || c >= GunCount()) {
        k9::Log::Warning("Gun button {} is outside 0..{}; using 0", c, GunCount() - 1);
        c = 0;
    }
    count = c;
    MarkButton(c);
}

// First half of the preview swap: the old gun's animation flags change now, and `Fun` finishes the
// swap half a second later. `prev` must stay as it is until then, because `Fun` still needs to
// know which gun is leaving.
void GunSelection::ChangeChar(int n) {
    current = n;
    SetPreviewBools(Gun(prev), true, false);
    Invoke(&GunSelection::Fun, kSwapDelay);
}

void GunSelection::Fun() {
    FinishPreviewSwap(Gun(prev), Gun(current));
    prev = current;
}

void GunSelection::GunTextureChange(int i) {
    PlayClick();
    // Each list is checked on its own, since a gun's second part has its own textures. An unset
    // material or an empty list is passed over.
    auto apply = [&](const k9::MaterialPtr& mat, const std::vector<k9::TexturePtr>& tex) {
        if (!mat || tex.empty()) return;
        int skin = i;
        if (skin < 0 || size_t(skin) >= tex.size()) {
            k9::Log::Warning("Skin {} is outside 0..{}; using 0", i, int(tex.size()) - 1);
            skin = 0;
        }
        mat->SetTexture(k9::Material::kMainTex, tex[size_t(skin)]);
    };
    int stored = i;
    // The index to save is checked against the m1911 list whichever gun is shown, so all guns need
    // the same number of skins for the saved and the visible skin to agree.
    const size_t skins = m1911_Tex.size();
    if (stored < 0 || size_t(stored) >= skins) stored = 0;
    switch (count) {
        case 0: apply(m1911_mat, m1911_Tex); break;
        case 1: apply(shotgun_mat, shotgun_Tex); break;
        case 2:
            apply(mp5_mat, mp5_Tex);
            apply(mp5grip_mat, mp5grip_Tex);
            break;
        case 3:
            apply(ak47_mat, ak47_Tex);
            apply(ak47rec_mat, ak47rec_Tex);
            break;
        case 4: apply(m4_mat, m4_Tex); break;
        // Leaves before the save, so no key is written for a gun number without materials.
        default: return;
    }
    Prefs::SetInt(keys::GunSkinKey(count), stored);
}

void GunSelection::Buy() {
    PlayClick();
    if (keys::TryBuy(count, currGunPrice)) {
        PlayUi(sound::Sfx::Purchase);
    } else {
        // A failed purchase clears the stand for the dialog; `Ok` undoes both steps.
        HideAllGuns();
        SetShown(cashDialog, true);
    }
}

void GunSelection::Ok() {
    PlayClick();
    SetShown(cashDialog, false);
    ShowOnly(count);
}

void GunSelection::Next() {
    // A locked gun ignores the press, click included; so does a second press while loading.
    if (Shown(buyBtn) || Shown(loadingUI)) return;
    PlayClick();
    HideAllGuns();
    Prefs::SetInt(keys::kSelectedGun, count);
    // From here on the visible loading screen is the lock: `Update`, `Next` and `Back` all return
    // early while it shows.
    SetShown(loadingUI, true);
    StartCoroutine(LoadScene(kGameplayScene));
    adrequests::ShowInterstitialAd(adrequests::kMenuSequence);
}

k9::Coroutine GunSelection::LoadScene(std::string scene) {
    // Gives the loading screen one frame before the load begins.
    co_await k9::WaitForNextFrame{};
    std::shared_ptr<k9::AsyncOperation> op = k9::SceneManager::LoadSceneAsync(scene);
    if (!op) co_return;
    // Must be set before the loop, so that the load waits at the held value instead of switching
    // scenes by itself.
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        // The bar grows by the whole progress every frame, so it is full soon after the load starts.
        if (loadingBar) loadingBar->SetFillAmount(loadingBar->fillAmount() + op->progress());
        // Allowing activation lets the held load go on to the end, which in turn ends this loop.
        if (op->progress() == kHeldLoadProgress) op->allowSceneActivation = true;
        co_await k9::WaitForNextFrame{};
    }
}

void GunSelection::Back() {
    // Repeated from `Update` because `Back` is public and can be called without passing through
    // it.
    if (Shown(loadingUI)) return;
    PlayClick();
    HideAllGuns();
    gameObject()->SetActive(false);
    SetEnabled(false);
    if (GarragePanel) {
        GarragePanel->SetActive(true);
        // This panel switches off its object and its component separately, so the garage gets both
        // switched on here.
        if (auto* garage = GarragePanel->GetComponent<Garrage>()) garage->SetEnabled(true);
    }
    adrequests::ShowInterstitialAd(adrequests::kMenuSequence);
}

// Removes at most one tween per call, and the lookup is not tied to this panel.
void GunSelection::OnDisableTween() {
    if (auto* tween = k9::GameObject::FindObjectOfType<k9::kits::PositionTween>()) k9::Destroy(tween);
}

}  // namespace game::frontend
