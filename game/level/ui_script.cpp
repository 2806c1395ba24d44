/*
 * Runs a gameplay level from scene set-up to the outcome dialog and the buttons that leave it.
 * Awake places the chosen rider, bike and dog, Start has the objective typed out, and BtnOk starts
 * the clock and, after a delay, the dog's chase. The end comes in through SuccessFunction or
 * FailFunction; TakeOutcome lets the first one pass and its dialog follows by Invoke. The current
 * level and the saved character index pick entries from the scene's lists. Time scale, listener
 * pause and the music source are shared state that the dialogs and buttons switch.
 */
#include "game/level/ui_script.h"

#include <fmt/format.h>

#include "engine/analytics/analytics.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/ad_requests.h"
#include "game/level/general.h"
#include "game/level/menu_panel.h"
#include "game/level/saved_keys.h"
#include "game/missions/mission.h"
#include "game/scenes/gameplay_scene.h"
#include "kits/minimap/minimap.h"

namespace game {

using k9::GameObject;
using k9::Log;
using k9::Prefs;

namespace {

constexpr float kOutcomeDelay = 2.0f;
constexpr float kDogWakeDelay = 1.5f;
constexpr float kLevelBannerTime = 2.5f;
constexpr float kStarInterval = 0.3f;
// Every win shows all three stars; the mission selection remembers the best of them.
constexpr int kSuccessStars = 3;
// The progress at which a load held back from activation stops.
constexpr float kHeldLoadProgress = 0.9f;

// An empty reference is skipped, so a panel the scene does not assign needs no check at the call.
void SetShown(const k9::Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Named scene objects are part of the scene's contract; a missing one is a
// broken scene, reported instead of crashing mid-dialog.
GameObject* FindNamed(const char* name) {
    GameObject* go = GameObject::Find(name);
    if (!go) Log::Error("The gameplay scene has no active object named \"{}\"", name);
    return go;
}

// Changes only whether the button takes a press; the object stays shown.
void SetButtonClickable(const k9::Ref<GameObject>& go, bool on) {
    if (!go) return;
    if (auto* b = go->GetComponent<k9::Button>()) b->interactable = on;
}

}  // namespace

// ---- set-up and HUD --------------------------------------------------------

void UIScript::Awake() {
    const int level = General::CurrentLevel;
    int c = keys::SelectedCharacter();

    DressBikeAndRider(c);
    ShowOutfit(c);

    adrequests::HideBanner();
    adrequests::ShowBanner(adrequests::kGameplaySequence);

    // The time scale is static and Dia_Failed and PauseFunction set it to 0, so a fresh level sets
    // its own starting value.
    k9::Time::timeScale = 1;
    instance = this;

    k9::AudioListener::SetVolume(Prefs::GetFloat(keys::kVolume));
    if (k9::AudioSource* music = MusicPlayer()) music->SetVolume(Prefs::GetFloat(keys::kMusic));

    // The city is a copy standing where the template stands. It is switched on explicitly, so the
    // template itself can stay inactive.
    if (Environment_Template) {
        const k9::Transform& t = Environment_Template->transform;
        GameObject* city =
            GameObject::Instantiate(*Environment_Template, *gameObject()->scene(), t.position(), t.rotation());
        city->name = kCityName;
        city->SetActive(true);
    }

    c = keys::SelectedCharacter();

    // Child order under each parent is the level order: the fourth child of posParent is where the
    // bike starts in level index 3. Reordering children in the scene therefore moves levels and
    // start points apart.
    auto fill = [](const k9::Ref<GameObject>& parent, std::vector<k9::Ref<GameObject>>& out) {
        out.clear();
        if (!parent) return;
        for (int i = 0; i < parent->childCount(); ++i) out.emplace_back(parent->GetChild(i));
    };
    fill(LevelsParent, levels);
    fill(posParent, bmx_pos);
    fill(dogParent, dog_pos);

    k9::Analytics::CustomEvent("LevelStart", {{"gameplay", level}});

    // An index outside the list activates no level, and the position checks below then leave dog
    // and bike where the scene put them.
    if (level >= 0 && level < int(levels.size())) SetShown(levels[size_t(level)], true);
    // SelectedCharacter never returns a negative index, so only the upper bound is checked here
    // and in the other uses of c.
    GameObject* dog = c < int(Players.size()) ? Players[size_t(c)].get() : nullptr;
    if (dog && level >= 0 && level < int(dog_pos.size()) && dog_pos[size_t(level)])
        dog->transform.SetPositionAndRotation(dog_pos[size_t(level)]->transform.position(),
                                              dog_pos[size_t(level)]->transform.rotation());
    if (bicycle && level >= 0 && level < int(bmx_pos.size()) && bmx_pos[size_t(level)])
        bicycle->transform.SetPositionAndRotation(bmx_pos[size_t(level)]->transform.position(),
                                                  bmx_pos[size_t(level)]->transform.rotation());
    // The dog is switched on after it has been moved, so it does not become active at its old
    // place first.
    if (dog) dog->SetActive(true);
    if (minimap)
        if (auto* map = minimap->GetComponent<k9::kits::Minimap>()) {
            // The map gets the dog chosen above and the current level's own destination, which is
            // why this waits until the levels list is filled.
            map->dog = dog;
            if (level >= 0 && level < int(levels.size()) && levels[size_t(level)])
                map->checkpoint = levels[size_t(level)]->FindChild("DestinationPoint");
        }
}

void UIScript::DressBikeAndRider(int c) {
    // Takes a copy of the renderer's material list, swaps one slot and hands the whole list back,
    // so the other slots keep their materials. A missing part, renderer, slot or material entry
    // leaves the look unchanged.
    auto recolour = [](const k9::Ref<GameObject>& part, size_t slot, const std::vector<MaterialPtr>& mats, int c) {
        if (!part || c >= int(mats.size())) return;
        auto* r = part->GetComponent<k9::MeshRenderer>();
        if (!r) return;
        std::vector<MaterialPtr> list = r->materials();
        if (slot >= list.size()) return;
        list[slot] = mats[size_t(c)];
        r->SetMaterials(std::move(list));
    };
    recolour(body, 2, bmxBodyMat, c);
    recolour(wheel1, 1, bmxWheelMat, c);
    recolour(wheel2, 1, bmxWheelMat, c);

    // Writes into the material itself rather than replacing it, so whatever else uses that
    // material changes too.
    auto retexture = [](const MaterialPtr& mat, const std::vector<k9::TexturePtr>& tex, int c) {
        if (mat && c < int(tex.size())) mat->mainTexture = tex[size_t(c)];
    };
    retexture(body_mat, body_Tex, c);
    retexture(arms_mat, arms_Tex, c);
    retexture(helmet_mat, helmet_Tex, c);
}

void UIScript::ShowOutfit(int c) {
    // The third rider wears the helmet; the other two wear tie, belt and hat.
    const bool helmet = c == 2;
    // There are two sets of pieces, and both are set alike. A piece is shown when "is a helmet"
    // equals "wears a helmet": for character 0 the helmets give true against false and hide, while
    // tie, belt and hat give false against false and show. The 2 above has to agree with
    // wearsHelmet in the rider table.
    for (auto* piece : {&helmet1, &tie1, &belt1, &hat1, &helmet2, &tie2, &belt2, &hat2}) {
        const bool isHelmet = piece == &helmet1 || piece == &helmet2;
        SetShown(*piece, isHelmet == helmet);
    }
}

void UIScript::Start() {
    k9::AudioListener::SetPause(false);
    SetShown(loadingScreenBG, false);
    const int level = General::CurrentLevel;
    // The level's reward, fixed here and paid by Dia_Success; a level without an entry is worth 0.
    score = level >= 0 && level < int(scoreArray.size()) ? float(scoreArray[size_t(level)]) : 0.0f;

    if (objText) {
        auto* text = objText->GetComponent<k9::Text>();
        if (text) {
            // The full text goes through the label into message, and the label is then emptied so
            // TypeText can add it back a character at a time.
            text->text = level >= 0 && level < int(objTextArray.size()) ? objTextArray[size_t(level)] : std::string();
            textComp = text;
            message = text->text;
            text->text.clear();
        }
    }
    tictic = GetComponent<k9::AudioSource>();
    // Has to come before ShowObjective: with an empty message TypeText reaches its end without
    // waiting and makes the button clickable, which a later call would undo.
    SetButtonClickable(btn_okay, false);
    ShowObjective();
}

void UIScript::ShowObjective() {
    StartCoroutine(TypeText());
    SetShown(objective, true);
}

k9::Coroutine UIScript::TypeText() {
    // Index loop: the message is a member, so a copy would drift from what the panel shows.
    for (size_t i = 0; i < message.size(); ++i) {
        if (textComp) textComp->text.push_back(message[i]);
        if (tictic && tic) tictic->PlayOneShot(tic);
        // The pause follows each character, so the OK button opens one letterPause after the last
        // one.
        co_await k9::WaitForSeconds{letterPause};
    }
    SetButtonClickable(btn_okay, true);
}

void UIScript::Update() {
    // World sounds are heard from wherever the player looks from: the riding camera, then the on-foot one.
    if (k9::Camera* cam = k9::Camera::main()) k9::AudioListener::Follow(cam->gameObject());
    // The clock stands still until BtnOk sets the flag, so reading the objective costs no time.
    if (!timerFlag) return;
    // The label shows the time at the start of the frame.
    const int s = int(time);
    time += k9::Time::deltaTime;
    // Whole seconds, cut and not rounded: 125.7 gives s = 125 and shows "02:05". Past 99 minutes
    // the first field widens, so 6000 seconds shows "100:00".
    if (timeText) timeText->text = fmt::format("{:02}:{:02}", s / 60, s % 60);
}

// Hands the level over to the player. The mission is told last, once the time scale, clock, music
// and banner are set, so its handler finds the level already running.
void UIScript::BtnOk() {
    ClickSound();
    k9::Time::timeScale = 1;
    SetShown(objective, false);
    timerFlag = true;
    if (k9::AudioSource* music = MusicPlayer()) music->SetEnabled(true);
    SetShown(minimap, false);
    Invoke(&UIScript::EnableDogAI, kDogWakeDelay);
    const int level = General::CurrentLevel;
    if (levelText) {
        // Levels count from 0 inside and from 1 on screen: index 0 reads "LEVEL 1".
        if (auto* text = levelText->GetComponent<k9::Text>()) text->text = fmt::format("LEVEL {}", level + 1);
        levelText->SetActive(true);
    }
    Invoke(&UIScript::disableLevelNum, kLevelBannerTime);
    missions::Current().OnObjectiveConfirmed();
}

// Awake already made the dog visible; this switches on only its chase component.
void UIScript::EnableDogAI() {
    const int c = keys::SelectedCharacter();
    if (c < int(dogChase.size()) && dogChase[size_t(c)]) dogChase[size_t(c)]->SetEnabled(true);
}

void UIScript::disableLevelNum() {
    if (!levelText) return;
    if (auto* text = levelText->GetComponent<k9::Text>()) text->text.clear();
    levelText->SetActive(false);
}

// ---- outcome ---------------------------------------------------------------

void UIScript::SilenceDog() const {
    // Turns off the audio source on the dog's own object and leaves the dog active.
    const int c = keys::SelectedCharacter();
    if (c >= int(Players.size()) || !Players[size_t(c)]) return;
    if (auto* bark = Players[size_t(c)]->GetComponent<k9::AudioSource>()) bark->SetEnabled(false);
}

// Both outcomes pass through here, and a caller must stop when it returns false. If a success is
// followed a second later by a failure, the failure is logged and dropped, and the success dialog
// still opens. Nothing in this class clears the flag again.
bool UIScript::TakeOutcome(const char* which) {
    // A level takes its first outcome only: a second report would pay the
    // reward again or open one dialog over the other.
    if (outcomeReported_) {
        Log::Info("Level {}: {} reported after the outcome was decided; ignored", General::CurrentLevel, which);
        return false;
    }
    outcomeReported_ = true;
    SilenceDog();
    if (k9::AudioSource* music = MusicPlayer()) music->SetEnabled(false);
    return true;
}

void UIScript::SuccessFunction() {
    if (!TakeOutcome("success")) return;
    // The flag is set at once, but the unlock, stars and coins are written only when Dia_Success
    // runs after the delay.
    successFlag = true;
    Invoke(&UIScript::Dia_Success, kOutcomeDelay);
    PlayUi(sound::Sfx::MissionComplete);
}

void UIScript::FailFunction(missions::FailReason reason) {
    if (!TakeOutcome("failure")) return;
    // Kept in a member because the delayed call takes no arguments; Dia_Failed reads it for the
    // dialog's text.
    failReason = reason;
    Invoke(&UIScript::Dia_Failed, kOutcomeDelay);
    // Before the dialog, which pauses all sound.
    PlayUi(sound::Sfx::MissionFailed);
}

// Pays out and saves the win. It adds coins each time it runs, so it relies on TakeOutcome letting
// a level through once.
void UIScript::Dia_Success() {
    const int level = General::CurrentLevel;
    if (k9::AudioSource* music = MusicPlayer()) music->SetEnabled(false);
    keys::UnlockAfterWin(level);
    keys::RecordStars(level, kSuccessStars);
    k9::Analytics::CustomEvent("LevelComplete", {{"gameplay", level}});
    // Scaling to zero hides the controls while their objects stay active, unlike the canvases
    // below, which are switched off.
    if (controls_bmx) controls_bmx->transform.localScale = {0, 0, 0};
    if (controls_shooter) controls_shooter->transform.localScale = {0, 0, 0};
    if (GameObject* hud = FindNamed(kHudCanvasName)) hud->SetActive(false);
    if (GameObject* second = FindNamed(kSecondCanvasName)) second->SetActive(false);
    SetShown(btn_pause, false);
    SetShown(dia_success, true);
    // The fraction is dropped here and in ScoringAndStars in the same way, so the amount paid and
    // the amount shown agree.
    keys::AddCoins(int(score));
    ScoringAndStars();
    // The win, its coins and the unlock are on disk before the player sees them.
    Prefs::FlushDurable();
}

void UIScript::ScoringAndStars() {
    const std::string reward = fmt::format("{}", int(score));
    if (levelRewardText) levelRewardText->text = reward;
    if (bonusText) bonusText->text = "0";
    if (scoreText) scoreText->text = reward;
    PlayUi(sound::Sfx::CoinTick);
    StartCoroutine(_StarsCoroutine(kSuccessStars));
}

k9::Coroutine UIScript::_StarsCoroutine(int n) {
    // Stars appear for exactly 3; with another count the row stays as it is. They come 0.3, 0.6
    // and 0.9 seconds after the start.
    if (n == 3) {
        for (size_t i = 0; i < 3; ++i) {
            co_await k9::WaitForSeconds{kStarInterval};
            // The check covers only the star object, so a scene with fewer stars still plays three
            // sounds.
            if (i < stars.size()) SetShown(stars[i], true);
            PlayUi(sound::Sfx::Star);
        }
    }
    co_await k9::WaitForNextFrame{};
}

void UIScript::Dia_Failed() {
    // Time and sound stay stopped while the dialog is up; Btn_Restart and Btn_MainMenu start both
    // again. No progress or coins are written on this path.
    k9::Time::timeScale = 0;
    k9::AudioListener::SetPause(true);
    if (k9::Text* why = failReasonText.get()) why->text = missions::FailReasonText(failReason);
    SetShown(dia_failed, true);
    if (GameObject* hud = FindNamed(kHudCanvasName)) hud->SetActive(false);
    k9::Analytics::CustomEvent("LevelFail", {{"gameplay", General::CurrentLevel}});
}

// ---- in-level menus --------------------------------------------------------

void UIScript::ClickSound() const {
    if (GameObject* click = FindNamed(kClickSoundName))
        if (auto* player = click->GetComponent<k9::AudioSource>()) player->Play();
}

void UIScript::PlayUi(sound::Sfx sfx) const {
    if (GameObject* click = FindNamed(kClickSoundName)) sound::PlayOn(click->GetComponent<k9::AudioSource>(), sfx);
}

// Null when the object or its audio source is missing, so each caller tests the result before
// using it.
k9::AudioSource* UIScript::MusicPlayer() const {
    GameObject* music = FindNamed(kMusicName);
    return music ? music->GetComponent<k9::AudioSource>() : nullptr;
}

// The click is started before the listener is paused. Btn_Resume has to reverse what this and
// PauseFunction change: listener, music, time scale and dialog.
void UIScript::Btn_Paused() {
    ClickSound();
    k9::AudioListener::SetPause(true);
    if (k9::AudioSource* music = MusicPlayer()) music->SetEnabled(false);
    PauseFunction();
}

void UIScript::PauseFunction() {
    k9::Time::timeScale = 0;
    SetShown(dia_pause, true);
    adrequests::ShowInterstitialAd(adrequests::kGameplaySequence);
}

void UIScript::Btn_Resume() {
    ClickSound();
    k9::AudioListener::SetPause(false);
    if (k9::AudioSource* music = MusicPlayer()) music->SetEnabled(true);
    k9::Time::timeScale = 1;
    SetShown(dia_pause, false);
}

void UIScript::Btn_Restart() {
    ClickSound();
    k9::Time::timeScale = 1;
    // The load is started before the loading screen is shown, which works because AsynchronousLoad
    // waits a frame before it touches the scene.
    StartCoroutine(AsynchronousLoad(kGameplaySceneName));
    SetShown(loadingScreenBG, true);
    k9::AudioListener::SetPause(false);
    // Pausing has already asked for an interstitial.
    if (!(dia_pause && dia_pause->activeSelf())) adrequests::ShowInterstitialAd(adrequests::kGameplaySequence);
}

void UIScript::Btn_Next() {
    ClickSound();
    k9::Time::timeScale = 1;
    // The panel number is set before the load so the menu scene can open on it. The next level is
    // picked there and not loaded directly.
    menupanel::Number() = menupanel::kMissionSelection;
    StartCoroutine(AsynchronousLoad(kMenuSceneName));
    SetShown(loadingScreenBG, true);
    k9::AudioListener::SetPause(false);
    adrequests::ShowInterstitialAd(adrequests::kGameplaySequence);
}

void UIScript::BtnLevels() {
    ClickSound();
    menupanel::Number() = menupanel::kMissionSelection;
    StartCoroutine(AsynchronousLoad(kMenuSceneName));
    SetShown(loadingScreenBG, true);
    k9::AudioListener::SetPause(false);
    adrequests::ShowInterstitialAd(adrequests::kGameplaySequence);
}

void UIScript::Btn_MainMenu() {
    ClickSound();
    menupanel::Number() = menupanel::kMainMenu;
    k9::Time::timeScale = 1;
    StartCoroutine(AsynchronousLoad(kMenuSceneName));
    SetShown(loadingScreenBG, true);
    k9::AudioListener::SetPause(false);
    // Takes down the banner that Awake put up, which Btn_Next and BtnLevels leave alone.
    adrequests::HideBanner();
    adrequests::ShowInterstitialAd(adrequests::kGameplaySequence);
}

void UIScript::VehicleSelection() {
    ClickSound();
    menupanel::Number() = menupanel::kGarage;
    StartCoroutine(AsynchronousLoad(kMenuSceneName));
    SetShown(loadingScreenBG, true);
}

// Loads by scene index, where the buttons above load by name.
void UIScript::LoadTheLevel(int a) {
    SetShown(loadingScreenBG, true);
    StartCoroutine(LoadLevelWithRealProgressBar(a));
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could point at a string already gone.
k9::Coroutine UIScript::AsynchronousLoad(std::string scene) {
    // One frame first, so the loading screen shown with the press is drawn before loading.
    co_await k9::WaitForNextFrame{};
    std::shared_ptr<k9::AsyncOperation> op = k9::SceneManager::LoadSceneAsync(scene);
    if (!op) co_return;
    // Activation is held until the load reports it has gone as far as it can, then released, and
    // the loop waits for the finish. The comparison is exact, so kHeldLoadProgress must be the
    // very value the loader stops at.
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        if (op->progress() == kHeldLoadProgress) op->allowSceneActivation = true;
        co_await k9::WaitForNextFrame{};
    }
}

k9::Coroutine UIScript::LoadLevelWithRealProgressBar(int a) {
    std::shared_ptr<k9::AsyncOperation> op = k9::SceneManager::LoadSceneAsync(a);
    // Nothing is held back here, so the scene may activate as soon as it is ready.
    if (op) op->allowSceneActivation = true;
    co_await k9::WaitForNextFrame{};
}

}  // namespace game
