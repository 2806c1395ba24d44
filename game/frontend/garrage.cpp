/*
 * Runs the garage screen: the arrows browse the riders, Buy spends coins, and leaving hands over
 * to mission selection or the gun shop. `count` ties the steps together: the arrows move it,
 * ShowOnly shows its model, Buy pays for it and Next saves it as the selected rider. Awake sets
 * both the saved choice and `count` back to 0.
 */
#include "game/frontend/garrage.h"

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/frontend/enable_respective_panel.h"
#include "game/frontend/gun_selection.h"
#include "game/frontend/menu_common.h"
#include "game/frontend/mission_selection.h"
#include "game/frontend/shop_prices.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

using k9::Prefs;

void Garrage::Awake() {
    Prefs::SetInt(keys::kSelectedCharacter, 0);
    count = 0;
}

void Garrage::OnEnable() {
    EnableRespectivePanel::menuPanelNum = menupanel::kGarage;
    SetShown(stage, true);
    ShowOnly(count);
}

void Garrage::OnDisable() { SetShown(stage, false); }

void Garrage::Update() {
    // The next block tests the same key press, so the return after Ok() keeps one press from
    // closing the dialog and leaving the garage as well.
    if (k9::Input::GetKeyDown(k9::Key::Escape) && Shown(cashDialog)) {
        // The back key closes the dialog first, as its OK does.
        Ok();
        return;
    }
    if (k9::Input::GetKeyDown(k9::Key::Escape)) {
        PlayClick();
        HideAll();
        ToMissionSelection();
        return;
    }
    ShowCoins(TotalEarning);
    ShopFrame(*this, currCarPrice, keys::kCharacterCount, CharacterCount(), keys::BmxPriceKey, warnedPrices_);
}

void Garrage::ShowOnly(int c) {
    for (int i = 0; i < CharacterCount(); ++i) SetShown(characters[size_t(i)], i == c);
}

void Garrage::HideAll() {
    for (auto& ch : characters) SetShown(ch, false);
}

// Both the object and this component are switched off, so whoever reopens the garage has to turn
// both on, as is done here for MissionSelection.
void Garrage::ToMissionSelection() {
    gameObject()->SetActive(false);
    SetEnabled(false);
    if (MissionSelectionPanel) {
        MissionSelectionPanel->SetActive(true);
        if (auto* ms = MissionSelectionPanel->GetComponent<MissionSelection>()) ms->SetEnabled(true);
    }
}

void Garrage::LeftArrow() {
    PlayClick();
    // Browsing wraps: with three riders, left of 0 is 2, and in RightArrow right of 2 is 0.
    count = count - 1 < 0 ? CharacterCount() - 1 : count - 1;
    ShowOnly(count);
}

void Garrage::RightArrow() {
    PlayClick();
    count = count + 1 >= CharacterCount() ? 0 : count + 1;
    ShowOnly(count);
}

void Garrage::Buy() {
    PlayClick();
    if (keys::TryBuy(count, currCarPrice)) {
        PlayUi(sound::Sfx::Purchase);
    } else {
        HideAll();
        SetShown(stage, false);
        SetShown(cashDialog, true);
    }
}

void Garrage::Ok() {
    PlayClick();
    SetShown(cashDialog, false);
    SetShown(stage, true);
    ShowOnly(count);
}

void Garrage::Next() {
    // While the buy button shows, nothing is saved and the garage stays open.
    if (Shown(buyBtn)) return;
    PlayClick();
    HideAll();
    Prefs::SetInt(keys::kSelectedCharacter, count);
    gameObject()->SetActive(false);
    SetEnabled(false);
    if (GunsPanel) {
        GunsPanel->SetActive(true);
        if (auto* shop = GunsPanel->GetComponent<GunSelection>()) shop->SetEnabled(true);
    }
}

void Garrage::Back() {
    PlayClick();
    ToMissionSelection();
    HideAll();
}

}  // namespace game::frontend
