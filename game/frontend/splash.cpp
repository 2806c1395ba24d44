/*
 * Picks between two start-up paths by a stored preference. With it set, the loading label shows at
 * once and LoadMenu is scheduled after `time`. Otherwise EnablePrivacy raises the notice, and the
 * menu load waits until Close schedules it.
 */
#include "game/frontend/splash.h"

#include "engine/anim/animator.h"
#include "engine/prefs/prefs.h"
#include "game/frontend/menu_common.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

void Splash::Awake() {
    if (k9::Prefs::GetInt(keys::kPrivacyPolicy) != 0) {
        SetShown(privacyPanel, false);
        SetShown(LoadingText, true);
        Invoke(&Splash::LoadMenu, time);
        return;
    }
    Invoke(&Splash::EnablePrivacy, kNoticeDelay);
    // Written before the player answers: a launch that ends with the notice up does not show it again.
    k9::Prefs::SetInt(keys::kPrivacyPolicy, 1);
}

// Null when the panel is unset or has no Animator, so both callers test the result before setting
// a bool.
k9::Animator* Splash::PanelAnimator() const {
    return privacyPanel ? privacyPanel->GetComponent<k9::Animator>() : nullptr;
}

void Splash::EnablePrivacy() {
    if (auto* a = PanelAnimator()) a->SetBool("enablePanel", true);
    SetShown(noticeShade, true);
}

void Splash::Close() {
    if (auto* a = PanelAnimator()) a->SetBool("disablePanel", true);
    SetShown(noticeShade, false);
    PlayClick();
    Invoke(&Splash::LoadMenu, time);
    SetShown(LoadingText, true);
}

void Splash::LoadMenu() { k9::SceneManager::LoadScene(kMenuSceneName); }

}  // namespace game::frontend
