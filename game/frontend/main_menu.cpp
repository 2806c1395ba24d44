/*
 * Runs the main menu with the two bars as the working copy of the sound levels: `Start` fills them
 * from the saved values, the buttons step them, and `Update` applies and saves them every frame.
 * The buttons and the back key open and close the dialogs, and `Play` hands over to mission
 * selection. While enabled, the menu keeps one entry in the ad controller's completion list, and
 * coins are paid through that entry, not when the ad is requested.
 */
#include "game/frontend/main_menu.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/mediation/orvex_ads_mediation.h"
#include "game/frontend/enable_respective_panel.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/menu_common.h"
#include "game/frontend/mission_selection.h"
#include "game/level/ad_requests.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

using k9::Prefs;

namespace {

// The grant the main menu hangs on the controller's rewarded-completed list;
// a named type so the menu can find and remove its own entry again.
struct RewardGrant {
    // Looked up at call time, so an entry that outlives its menu does nothing.
    k9::Ref<Main_Menu> menu;
    void operator()() const {
        if (Main_Menu* m = menu.get()) m->OnRewardedCompleted();
    }
};

// Moves the fill by `delta` and stops at the ends: 0.9 plus 0.2 gives 1, and 0.1 minus 0.2 gives
// 0. An unset bar is ignored.
void Step(const k9::Ref<k9::Image>& bar, float delta) {
    if (!bar) return;
    const float fill = bar->fillAmount();
    if (delta > 0 && fill < 1.0f) bar->SetFillAmount(std::min(fill + delta, 1.0f));
    if (delta < 0 && fill > 0.0f) bar->SetFillAmount(std::max(fill + delta, 0.0f));
}

}  // namespace

void Main_Menu::OnEnable() {
    adrequests::ShowBanner(adrequests::kMenuSequence);
    EnableRespectivePanel::menuPanelNum = menupanel::kMainMenu;
    SubscribeReward();
}

void Main_Menu::OnDisable() { UnsubscribeReward(); }

void Main_Menu::Start() {
    // Has to come before the bars read their levels below, since `Update` saves back whatever the
    // bars show.
    if (Prefs::GetInt(keys::kFirstTime) != 1) keys::WriteFirstRunDefaults();
    if (k9::GameObject* go = k9::GameObject::Find(kMusicName)) music = go->GetComponent<k9::AudioSource>();
    if (soundB) soundB->SetFillAmount(Prefs::GetFloat(keys::kVolume));
    if (musicB) musicB->SetFillAmount(Prefs::GetFloat(keys::kMusic));
}

void Main_Menu::Update() {
    if (k9::Input::GetKeyDown(k9::Key::Escape)) HandleBackKey();

    // An unset bar counts as level 0, and that 0 is applied and saved like any other level.
    const float sound = soundB ? soundB->fillAmount() : 0.0f;
    const float musicLevel = musicB ? musicB->fillAmount() : 0.0f;
    k9::AudioListener::SetVolume(sound);
    if (music) music->SetVolume(musicLevel);
    Prefs::SetFloat(keys::kVolume, sound);
    Prefs::SetFloat(keys::kMusic, musicLevel);
    ShowCoins(TotalEarning);
}

// One press does one thing: it closes open settings, otherwise it opens the quit dialog, or closes
// that if it is already up. With both open, only the settings close.
void Main_Menu::HandleBackKey() {
    PlayClick();
    if (Shown(settingsPanel)) {
        SetShown(settingsPanel, false);
    } else if (!Shown(quitPanel)) {
        SetShown(settingsPanel, false);
        SetShown(quitPanel, true);
    } else {
        SetShown(settingsPanel, false);
        SetShown(quitPanel, false);
    }
}

void Main_Menu::Play() {
    EnableRespectivePanel::menuPanelNum = menupanel::kMissionSelection;
    PlayClick();
    gameObject()->SetActive(false);
    // The component is switched off besides the object, so whoever reopens this menu must switch
    // both on, as is done for the mission panel below.
    SetEnabled(false);
    if (MissionSelectionPanel) {
        MissionSelectionPanel->SetActive(true);
        if (auto* ms = MissionSelectionPanel->GetComponent<MissionSelection>()) ms->SetEnabled(true);
    }
    adrequests::ShowInterstitialAd(adrequests::kMenuSequence);
}

void Main_Menu::Settings() {
    PlayClick();
    SetShown(settingsPanel, true);
}

void Main_Menu::BackFromSettings() {
    PlayClick();
    SetShown(settingsPanel, false);
}

void Main_Menu::Exit() {
    PlayClick();
    SetShown(quitPanel, true);
}

void Main_Menu::Quit_Yes() {
    PlayClick();
    k9::ApplicationQuit();
}

void Main_Menu::Quit_No() {
    PlayClick();
    SetShown(quitPanel, false);
}

void Main_Menu::IncSound() {
    PlayClick();
    Step(soundB, kLevelStep);
}

void Main_Menu::DecSound() {
    PlayClick();
    Step(soundB, -kLevelStep);
}

void Main_Menu::IncMusic() {
    PlayClick();
    Step(musicB, kLevelStep);
}

void Main_Menu::DecMusic() {
    PlayClick();
    Step(musicB, -kLevelStep);
}

void Main_Menu::More() {
    PlayClick();
    OpenLink(FrontEndLinks::Get().developerPage);
}

void Main_Menu::Privacy() {
    PlayClick();
    OpenLink(FrontEndLinks::Get().privacyPolicy);
}

void Main_Menu::RateUs() {
    PlayClick();
    OpenLink(FrontEndLinks::Get().storePage);
}

// Only asks for the ad; without a controller nothing happens and no coins are paid.
void Main_Menu::ShowRewardedAdForCoins() {
    if (auto* ads = Orvex::OrvexAdsMediation::Instance.get()) ads->ShowRewardedAd(adrequests::kMenuSequence);
}

void Main_Menu::OnRewardedCompleted() { keys::AddCoins(kRewardCoins); }

// Without a controller nothing is registered, and the next try comes when the menu is enabled
// again.
void Main_Menu::SubscribeReward() {
    Orvex::OrvexAdsMediation* ads = Orvex::OrvexAdsMediation::Instance.get();
    if (!ads) return;
    // One entry per menu, however often it opens: one watched ad pays once.
    UnsubscribeReward();
    ads->OnRewardedAdCompleted.push_back(RewardGrant{k9::Ref<Main_Menu>(this)});
}

void Main_Menu::UnsubscribeReward() {
    Orvex::OrvexAdsMediation* ads = Orvex::OrvexAdsMediation::Instance.get();
    if (!ads) return;
    auto& list = ads->OnRewardedAdCompleted;
    // `remove_if` only moves the kept entries forward; `erase` then cuts off the rest.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::function<void()>& fn) {
                                  // `target` gives null when the function holds some other type,
                                  // so entries added by others stay in the list.
                                  const RewardGrant* g = fn.target<RewardGrant>();
                                  // Also clears out entries whose menu no longer exists.
                                  return g && (g->menu.get() == this || !g->menu);
                              }),
               list.end());
}

}  // namespace game::frontend
