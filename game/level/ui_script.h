#pragma once
// The controller of the gameplay scene: builds the chosen level, types out its
// objective, runs the elapsed-time display, ends the level in success or
// failure, and carries the in-level menu buttons and the scene loads. Every
// script of the scene reaches it through `instance`.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/missions/fail_reason.h"
#include "game/sound/sound_board.h"

namespace k9 {
class AudioSource;
class Button;
class Text;
}  // namespace k9

namespace game {

using k9::MaterialPtr;

class UIScript : public k9::Component {
public:
    // The controller of the loaded gameplay scene; false once that scene is gone.
    static inline k9::Ref<UIScript> instance;

    // Objective panel and typing
    k9::Ref<k9::GameObject> objective;
    k9::Ref<k9::GameObject> btn_okay;
    k9::Ref<k9::GameObject> objText;
    k9::Ref<k9::Text> textComp;
    std::vector<std::string> objTextArray;
    std::string message;
    float letterPause = 0.03f;
    k9::AudioClipPtr tic;
    k9::Ref<k9::AudioSource> tictic;

    // HUD
    k9::Ref<k9::Text> timeText;
    double time = 0;
    bool timerFlag = false;
    k9::Ref<k9::GameObject> levelText;
    k9::Ref<k9::GameObject> minimap;
    k9::Ref<k9::GameObject> btn_pause;

    // Reward and outcome
    std::vector<int> scoreArray;
    float score = 0;
    k9::Ref<k9::Text> levelRewardText;
    k9::Ref<k9::Text> bonusText;
    k9::Ref<k9::Text> scoreText;
    std::vector<k9::Ref<k9::GameObject>> stars;
    bool successFlag = false;
    k9::Ref<k9::GameObject> dia_success;
    k9::Ref<k9::GameObject> dia_failed;
    k9::Ref<k9::Text> failReasonText;  // the failure dialog's line saying why
    missions::FailReason failReason = missions::FailReason::Unknown;
    k9::Ref<k9::GameObject> dia_pause;

    // Loading
    k9::Ref<k9::GameObject> loadingScreenBG;

    // Level layout
    k9::Ref<k9::GameObject> Environment_Template;
    k9::Ref<k9::GameObject> LevelsParent;
    k9::Ref<k9::GameObject> posParent;
    k9::Ref<k9::GameObject> dogParent;
    std::vector<k9::Ref<k9::GameObject>> levels;
    std::vector<k9::Ref<k9::GameObject>> bmx_pos;
    std::vector<k9::Ref<k9::GameObject>> dog_pos;

    // Character and looks, one entry per character where a list
    std::vector<k9::Ref<k9::GameObject>> Players;
    // The chase behaviour of each dog, switched on by EnableDogAI.
    std::vector<k9::Ref<k9::Component>> dogChase;
    k9::Ref<k9::GameObject> bicycle;
    k9::Ref<k9::GameObject> body;
    k9::Ref<k9::GameObject> wheel1;
    k9::Ref<k9::GameObject> wheel2;
    std::vector<MaterialPtr> bmxBodyMat;
    std::vector<MaterialPtr> bmxWheelMat;
    MaterialPtr body_mat;
    MaterialPtr arms_mat;
    MaterialPtr helmet_mat;
    std::vector<k9::TexturePtr> body_Tex;
    std::vector<k9::TexturePtr> arms_Tex;
    std::vector<k9::TexturePtr> helmet_Tex;
    k9::Ref<k9::GameObject> helmet1, tie1, belt1, hat1;
    k9::Ref<k9::GameObject> helmet2, tie2, belt2, hat2;

    // Player rig
    k9::Ref<k9::GameObject> stickman;
    k9::Ref<k9::GameObject> controls_bmx;
    k9::Ref<k9::GameObject> controls_shooter;
    k9::Ref<k9::GameObject> cs;
    k9::Ref<k9::GameObject> gs;

    // Scene objects the steps find by name.
    static constexpr const char* kClickSoundName = "ClickSound";
    static constexpr const char* kMusicName = "Music";
    static constexpr const char* kHudCanvasName = "UI Canvas";
    static constexpr const char* kSecondCanvasName = "Canvas";
    static constexpr const char* kShootingTriggerName = "ShootingTrigger";

    void Awake() override;
    void Start() override;
    void Update() override;

    // Objective and play
    void ShowObjective();
    k9::Coroutine TypeText();
    void BtnOk();
    void EnableDogAI();
    void disableLevelNum();
    void ChangeControlsToShooting() {}

    // Outcome
    k9::AudioSource* MusicPlayer() const;
    // An interface one-shot (click, stinger, coins, stars) through the click player.
    void PlayUi(sound::Sfx sfx) const;
    void SuccessFunction();
    // The reason is what the failure dialog tells the player.
    void FailFunction(missions::FailReason reason = missions::FailReason::Unknown);
    void Dia_Success();
    void Dia_Failed();
    void ScoringAndStars();
    k9::Coroutine _StarsCoroutine(int n);

    // In-level menus
    void Btn_Paused();
    void PauseFunction();
    void Btn_Resume();
    void Btn_Restart();
    void Btn_Next();
    void BtnLevels();
    void Btn_MainMenu();
    void VehicleSelection();
    void LoadTheLevel(int a);
    k9::Coroutine AsynchronousLoad(std::string scene);
    k9::Coroutine LoadLevelWithRealProgressBar(int a);

    // True once a success or a failure has been accepted for this level.
    bool outcomeReported() const { return outcomeReported_; }

private:
    void ClickSound() const;
    void SilenceDog() const;
    // True for the level's first outcome, which stops the dog and the music; a later one is logged and dropped.
    bool TakeOutcome(const char* which);
    void DressBikeAndRider(int c);
    void ShowOutfit(int c);

    bool outcomeReported_ = false;
};

}  // namespace game
