#pragma once
// The menu scene as the game builds it, with input and UI running, a
// recording ad receiver, and the store either in memory or in a folder that
// outlives the engine (for tests that span two launches).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/frontend/enable_respective_panel.h"
#include "game/frontend/garrage.h"
#include "game/frontend/gun_selection.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/mission_selection.h"
#include "game/scenes/menu_scene.h"
#include "tests/game/level/gameplay_fixture.h"

namespace k9test {

// A settings folder that outlives engines, removed with the test.
class StoreDir {
public:
    StoreDir();
    ~StoreDir();
    const std::filesystem::path& path() const { return path_; }
    // Closes and opens the store again, as a new launch would.
    void Relaunch() const;

private:
    std::filesystem::path path_;
};

// Builds the scenes the front end needs into the build list: the splash
// (without the ad layer), the menu and a stand-in gameplay scene.
void RegisterTestScenes();

class MenuWorld {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // Opens "Menu" on the given panel number. The store is whatever is open.
    explicit MenuWorld(int panel = 0);
    ~MenuWorld();

    template <class T>
    T& Panel(const char* objectName) const {
        k9::GameObject* go = engine.activeScene()->FindAny(objectName);
        EXPECT_NE(go, nullptr) << objectName;
        return *go->GetComponent<T>();
    }
    game::frontend::Main_Menu& menu() const { return Panel<game::frontend::Main_Menu>(game::kMainMenuPanelName); }
    game::frontend::MissionSelection& missions() const {
        return Panel<game::frontend::MissionSelection>(game::kMissionSelectionPanelName);
    }
    game::frontend::Garrage& garage() const { return Panel<game::frontend::Garrage>(game::kGaragePanelName); }
    game::frontend::GunSelection& shop() const { return Panel<game::frontend::GunSelection>(game::kGunsPanelName); }
    k9::GameObject* Find(const char* name) const { return engine.activeScene()->FindAny(name); }
    bool PanelShown(const char* name) const {
        k9::GameObject* go = Find(name);
        return go && go->activeSelf();
    }
    // The names of the panel backgrounds shown behind the 3D, joined by '+'.
    std::string ShownBackdrop() const;
    k9::AudioSource& Click() const;
    // Stops the click so a test can tell whether the next action plays it.
    void SilenceClick() const { Click().Stop(); }

    void Step(int frames = 1) { engine.StepFrames(frames, kDt); }
    void Advance(float seconds) { engine.Advance(seconds, kDt); }
    void PressBack();
    // Garage -> gun shop on an owned rider.
    void OpenGunShopFromGarage();

    AdRequestsDouble& ads() const { return *ads_; }
    mutable k9::Engine engine;

private:
    k9::InputSystem input_;
    k9::UISystem ui_;
    AdRequestsDouble* ads_ = nullptr;
};

}  // namespace k9test
