/*
 * Sets up and tears down the engine, scenes and store that the front-end tests share. MenuWorld
 * resets the global input, screen and audio state, registers the scenes, installs the ad recorder
 * and then opens the menu on the requested panel. It uses whatever store is open, so a StoreDir or
 * another open call has to come first. The build list, panel number and ad override are global, so
 * only one MenuWorld should exist at a time.
 */
#include "tests/game/frontend/menu_fixture.h"

#include <random>

#include "engine/core/assets.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/menu_common.h"
#include "game/level/general.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/splash_scene.h"

namespace k9test {

StoreDir::StoreDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("k9_front_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    k9::Prefs::Open(path_);
}

StoreDir::~StoreDir() {
    k9::Prefs::Close();
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void StoreDir::Relaunch() const {
    k9::Prefs::Close();
    k9::Prefs::Open(path_);
}

void RegisterTestScenes() {
    k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    k9::SceneManager::ClearBuildList();
    k9::SceneManager::Register(game::kSplashSceneName,
                               [](k9::Scene& s, k9::LoadContext&) { game::BuildSplashScene(s, {.createAds = false}); });
    k9::SceneManager::Register(game::kMenuSceneName, [](k9::Scene& s, k9::LoadContext&) { game::BuildMenuScene(s); });
    k9::SceneManager::Register(game::kGameplaySceneName,
                               [](k9::Scene& s, k9::LoadContext&) { s.CreateObject("GamePlayStub"); });
}

MenuWorld::MenuWorld(int panel) {
    k9::Input::Reset();
    k9::Screen::Reset();
    k9::AudioListener::Reset();
    engine.AddSystem(&input_);
    engine.AddSystem(&ui_);
    engine.synchronousLoads = true;
    RegisterTestScenes();
    game::frontend::EnableRespectivePanel::menuPanelNum = panel;

    k9::GameObject* recorder = engine.persistentScene().CreateObject("AdRecorder");
    ads_ = recorder->AddComponent<AdRequestsDouble>();
    // Installed before the scene starts, so requests made while the menu opens are recorded too.
    game::adrequests::AdRequestReceiver::Override = ads_;

    engine.StartScene(game::kMenuSceneName);
    Step();
}

// The override points at a component owned by the engine, so it is reset while that still exists.
// The systems are removed by hand because they are declared after the engine and so destroyed
// before it.
MenuWorld::~MenuWorld() {
    game::adrequests::AdRequestReceiver::Override.Reset();
    engine.RemoveSystem(&ui_);
    engine.RemoveSystem(&input_);
    k9::SceneManager::ClearBuildList();
    k9::AudioListener::Reset();
    k9::Input::Reset();
}

// Two active children named A and B give "A+B"; no active child, or no backdrop root, gives an
// empty string.
std::string MenuWorld::ShownBackdrop() const {
    std::string shown;
    k9::GameObject* root = Find(game::frontend::kMenuBackdropName);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->GetChild(i)->activeSelf()) shown += (shown.empty() ? "" : "+") + root->GetChild(i)->name;
    return shown;
}

k9::AudioSource& MenuWorld::Click() const {
    return *Find(game::frontend::kClickSoundName)->GetComponent<k9::AudioSource>();
}

void MenuWorld::PressBack() {
    k9::InputFeed::SetKey(k9::Key::Escape, true);
    Step();
    k9::InputFeed::SetKey(k9::Key::Escape, false);
    Step();
}

void MenuWorld::OpenGunShopFromGarage() {
    garage().Next();
    Step();
}

}  // namespace k9test
