#pragma once
// The main menu panel's controller: first-run values, the sound and music
// bars, the settings and quit dialogs with the back key, the three outside
// links, the coin label, and the rewarded-video coin offer.
#include "engine/core/core.h"

namespace k9 {
class AudioSource;
class Image;
class Text;
}  // namespace k9

namespace game::frontend {

class Main_Menu : public k9::Component {
public:
    static constexpr float kLevelStep = 0.2f;
    static constexpr int kRewardCoins = 250;

    k9::Ref<k9::GameObject> MissionSelectionPanel;
    k9::Ref<k9::GameObject> settingsPanel;
    k9::Ref<k9::GameObject> quitPanel;
    k9::Ref<k9::Text> TotalEarning;
    // The bars' fill fractions are the levels themselves.
    k9::Ref<k9::Image> soundB;
    k9::Ref<k9::Image> musicB;
    k9::Ref<k9::AudioSource> music;  // found by name at start

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void Settings();
    void BackFromSettings();
    void Exit();
    void Quit_Yes();
    void Quit_No();
    void IncSound();
    void DecSound();
    void IncMusic();
    void DecMusic();
    void More();
    void Privacy();
    void RateUs();
    void ShowRewardedAdForCoins();
    void OnRewardedCompleted();

private:
    void HandleBackKey();
    void SubscribeReward();
    void UnsubscribeReward();
};

}  // namespace game::frontend
