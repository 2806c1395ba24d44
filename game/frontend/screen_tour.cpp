/*
 * Describes how to reach each front-end screen and prepares the saved progress those routes rely
 * on. A step finds a panel in the scene by name and calls the same handler its buttons use, so
 * later steps work only once the earlier ones have opened their panels. The shared steps are
 * chained into longer routes: missions, garage, gun shop, loading. The store should be prepared
 * before the scene starts, since the panels read it as they open.
 */
#include "game/frontend/screen_tour.h"

#include "engine/prefs/prefs.h"
#include "game/frontend/garrage.h"
#include "game/frontend/gun_selection.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/menu_common.h"
#include "game/frontend/mission_selection.h"
#include "game/level/saved_keys.h"
#include "game/scenes/menu_scene.h"

namespace game::frontend {

namespace {

// Null when the object or its component is missing; the steps then do nothing, and the tour stays
// on the screen it had reached.
template <class T>
T* PanelOf(k9::Scene& scene, const char* name) {
    k9::GameObject* go = scene.FindAny(name);
    return go ? go->GetComponent<T>() : nullptr;
}

Main_Menu* Menu(k9::Scene& s) { return PanelOf<Main_Menu>(s, kMainMenuPanelName); }
MissionSelection* Missions(k9::Scene& s) { return PanelOf<MissionSelection>(s, kMissionSelectionPanelName); }
Garrage* Garage(k9::Scene& s) { return PanelOf<Garrage>(s, kGaragePanelName); }
GunSelection* Shop(k9::Scene& s) { return PanelOf<GunSelection>(s, kGunsPanelName); }

constexpr int kTourCoins = 3000;
constexpr int kTourUnlocked = 4;

using Step = std::function<void(k9::Scene&)>;

const Step kToMissions = [](k9::Scene& s) {
    if (auto* m = Menu(s)) m->Play();
};
// Level index 4 is the highest that PrepareTourStore unlocks, so the tour picks a mission a player
// could also pick.
const Step kToGarage = [](k9::Scene& s) {
    if (auto* m = Missions(s)) m->LevelSelected(kTourUnlocked);
};
const Step kToGunShop = [](k9::Scene& s) {
    if (auto* g = Garage(s)) g->Next();
};

// One press per step. Repeating it in a route moves further along the stand, with frames in
// between for the shop to update.
const Step ShopRight = [](k9::Scene& s) {
    if (auto* g = Shop(s)) g->RightArrow();
};

}  // namespace

const std::vector<TourScreen>& TourScreens() {
    // Built on the first call, copying the step objects above. Those are set up during static
    // initialisation, so a call from another file's static initialiser could copy them while still
    // empty.
    static const std::vector<TourScreen> screens = {
        {"splash", kSplashSceneName, {}, 1.2f},
        {"main_menu", kMenuSceneName, {}},
        {"settings", kMenuSceneName, {[](k9::Scene& s) {
             if (auto* m = Menu(s)) m->Settings();
         }}},
        {"quit", kMenuSceneName, {[](k9::Scene& s) {
             if (auto* m = Menu(s)) m->Exit();
         }}},
        {"missions", kMenuSceneName, {kToMissions}},
        {"garage", kMenuSceneName, {kToMissions, kToGarage}},
        {"garage_locked",
         kMenuSceneName,
         {kToMissions, kToGarage,
          [](k9::Scene& s) {
              if (auto* g = Garage(s)) g->RightArrow();
          }}},
        {"garage_cash",
         kMenuSceneName,
         {kToMissions, kToGarage,
          [](k9::Scene& s) {
              if (auto* g = Garage(s)) g->RightArrow();
          },
          [](k9::Scene& s) {
              // Buy is a step of its own after the arrow, so the garage gets frames to settle on
              // the new selection first.
              if (auto* g = Garage(s)) g->Buy();
          }}},
        {"gun_shop", kMenuSceneName, {kToMissions, kToGarage, kToGunShop}},
        {"gun_shop_cash",
         kMenuSceneName,
         {kToMissions, kToGarage, kToGunShop,
          [](k9::Scene& s) {
              if (auto* g = Shop(s)) g->RightArrow();
          },
          [](k9::Scene& s) {
              if (auto* g = Shop(s)) g->Buy();
          }}},
        // The other guns on the stand, to see each model.
        {"gun_shop_shotgun", kMenuSceneName, {kToMissions, kToGarage, kToGunShop, ShopRight}},
        {"gun_shop_mp5", kMenuSceneName, {kToMissions, kToGarage, kToGunShop, ShopRight, ShopRight}},
        {"gun_shop_ak47", kMenuSceneName, {kToMissions, kToGarage, kToGunShop, ShopRight, ShopRight, ShopRight}},
        {"gun_shop_m4",
         kMenuSceneName,
         {kToMissions, kToGarage, kToGunShop, ShopRight, ShopRight, ShopRight, ShopRight}},
        {"loading",
         kMenuSceneName,
         {kToMissions, kToGarage, kToGunShop,
          [](k9::Scene& s) {
              if (auto* g = Shop(s)) g->Next();
          }},
         0},
    };
    return screens;
}

// Exact, case-sensitive match. The pointer leads into the static list, so it stays valid and must
// not be deleted; an unknown name gives null.
const TourScreen* FindTourScreen(const std::string& name) {
    for (const TourScreen& s : TourScreens())
        if (s.name == name) return &s;
    return nullptr;
}

void PrepareTourStore(const TourScreen& screen) {
    using k9::Prefs;
    // Defaults go first so that the tour's own values below have the last word.
    keys::WriteFirstRunDefaults();
    Prefs::SetInt(keys::kFirstTime, 1);
    Prefs::SetInt(keys::kPrivacyPolicy, screen.name == "splash" ? 0 : 1);
    Prefs::SetInt(keys::kTotalScore, kTourCoins);
    Prefs::SetInt(keys::kUnlockedLevels, kTourUnlocked);
    // Covers levels 0 to 3, those before the unlocked one. Level 2 gets two stars and the rest
    // three, so the mission panel shows a dim star among won missions too.
    for (int level = 0; level < kTourUnlocked; ++level) keys::RecordStars(level, level == 2 ? 2 : 3);
}

}  // namespace game::frontend
