#pragma once
// The splash scene's controller: the privacy notice on the very first launch,
// a loading label on every later one, then the menu scene.
#include "engine/core/core.h"

namespace k9 {
class Animator;
}

namespace game::frontend {

class Splash : public k9::Component {
public:
    float time = 2.0f;  // seconds between scheduling the menu load and loading it
    // Slides in on "enablePanel" and out on "disablePanel".
    k9::Ref<k9::GameObject> privacyPanel;
    k9::Ref<k9::GameObject> LoadingText;
    // The shade behind the notice: it dims the splash and takes the taps while the notice is up.
    k9::Ref<k9::GameObject> noticeShade;

    void Awake() override;

    void Close();          // the notice's close button
    void EnablePrivacy();  // timed
    void LoadMenu();       // timed

    static constexpr float kNoticeDelay = 0.1f;

private:
    k9::Animator* PanelAnimator() const;
};

}  // namespace game::frontend
