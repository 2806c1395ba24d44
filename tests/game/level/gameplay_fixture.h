/*
 * Puts process-wide state such as preferences, analytics, audio and the current level into a known
 * condition, then builds and starts the scene, so a constructed fixture is already one frame in.
 * Tests drive it with StartPlay, Step and Advance and read the outcome through ui(), ads() and the
 * event queries. The state is shared and the destructor closes the store, so two fixtures must not
 * be alive at once.
 */
#pragma once
// The gameplay scene as the game builds it, opened on a chosen level with a
// chosen store, stepped at a fixed 60 Hz.
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/level/ad_requests.h"
#include "game/level/general.h"
#include "game/level/level_table.h"
#include "game/level/menu_panel.h"
#include "game/level/ui_script.h"
#include "game/scenes/gameplay_scene.h"

namespace k9test {

// Records every ad request in the order it arrives.
class AdRequestsDouble : public game::adrequests::AdRequestReceiver {
public:
    std::vector<std::string> calls;
    void ShowBanner(int sceneId) override { calls.push_back("ShowBanner(" + std::to_string(sceneId) + ")"); }
    void HideBanner() override { calls.push_back("HideBanner()"); }
    void ShowInterstitialAd(int sceneId) override {
        calls.push_back("ShowInterstitialAd(" + std::to_string(sceneId) + ")");
    }
    int Count(const std::string& call) const {
        int n = 0;
        // Matches the whole text including the argument, so "ShowBanner(3)" does not count a
        // ShowBanner(4).
        for (auto& c : calls) n += c == call;
        return n;
    }
};

struct GameplayOptions {
    int level = 0;
    int unlocked = 0;
    int coins = 0;
    int character = 0;
    bool withAds = false;
    // Shorter than one frame of about 0.0167 s, which keeps the typing of the objective brief.
    float letterPause = 0.01f;
    // Applied to the level data before the scene is built.
    std::function<void(game::LevelTable&)> editTable;
    // Applied to the built scene before it opens.
    std::function<void(k9::Scene&)> editScene;
};

class GameplayFixture {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    explicit GameplayFixture(GameplayOptions o = {}) : options(std::move(o)) {
        // The store has to be open before the values below are set, and the scene is built only
        // after them so that it starts from these values.
        k9::Prefs::OpenInMemory();
        k9::Prefs::SetInt("UnlockedLevels", options.unlocked);
        k9::Prefs::SetInt("TotalScore", options.coins);
        k9::Prefs::SetInt("SelectedCharacter", options.character);
        k9::Prefs::SetFloat("Volume", 0.4f);
        k9::Prefs::SetFloat("Music", 0.7f);
        k9::Analytics::ClearEvents();
        k9::AudioListener::Reset();
        game::General::CurrentLevel = options.level;
        game::menupanel::Number() = 0;

        table = game::LevelTable::BuiltIn();
        // Gives level 3 a fixed reward that tests can count on. The pause and editTable come
        // later, so editTable has the last word.
        table.levels[3].reward = 500;
        table.tuning.letterPause = options.letterPause;
        if (options.editTable) options.editTable(table);

        k9::SceneManager::ClearBuildList();
        k9::SceneManager::Register("Splash", [](k9::Scene& s, k9::LoadContext&) { s.CreateObject("Splash"); });
        // The builder keeps this copy, so a scene loaded again by name gets the edited table but
        // not the changes made by editScene. Later changes to the table member do not reach it
        // either.
        game::LevelTable t = table;
        k9::SceneManager::Register(game::kGameplaySceneName,
                                   [t](k9::Scene& s, k9::LoadContext&) { game::BuildGameplayScene(s, t); });
        engine.synchronousLoads = true;

        if (options.withAds) {
            // Created in the persistent scene so that the recorder survives scene changes, and
            // installed before the gameplay scene starts so that early requests are caught.
            GameObject* ads = engine.persistentScene().CreateObject("Ads");
            ads_ = ads->AddComponent<AdRequestsDouble>();
            game::adrequests::AdRequestReceiver::Override = ads_;
        }
        // Built directly rather than loaded by name, which leaves a moment for editScene between
        // building and starting.
        auto scene = std::make_unique<k9::Scene>(game::kGameplaySceneName, 1);
        game::BuildGameplayScene(*scene, table);
        if (options.editScene) options.editScene(*scene);
        engine.StartScene(std::move(scene));
        engine.Step(kDt);
    }

    ~GameplayFixture() {
        // Members are destroyed after this body, so the override is dropped while the object it
        // refers to still exists.
        game::adrequests::AdRequestReceiver::Override.Reset();
        k9::SceneManager::ClearBuildList();
        k9::AudioListener::Reset();
        k9::Prefs::Close();
    }

    using GameObject = k9::GameObject;

    game::UIScript& ui() const { return *game::UIScript::instance; }
    // Valid only with withAds set; otherwise the pointer is null.
    AdRequestsDouble& ads() const { return *ads_; }
    void Step(int frames = 1) { engine.StepFrames(frames, kDt); }
    void Advance(float seconds) { engine.Advance(seconds, kDt); }
    // Steps until the objective has been typed out and OK is clickable.
    void FinishTyping();
    // Types the objective out and presses OK.
    void StartPlay();

    // False for an empty reference. It looks at the object's own flag, so an inactive parent does
    // not matter.
    bool Shown(const k9::Ref<GameObject>& go) const { return go && go->activeSelf(); }
    int Events(const std::string& name) const;
    int LastEventLevel(const std::string& name) const;
    k9::Scene* Active() const { return engine.activeScene(); }

    GameplayOptions options;
    game::LevelTable table;
    k9::Engine engine;

private:
    // Owned by the engine's persistent scene, not by the fixture.
    AdRequestsDouble* ads_ = nullptr;
};

}  // namespace k9test
