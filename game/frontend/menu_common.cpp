/*
 * Helpers the menu panels call from their handlers and per-frame updates: preview model swaps,
 * click sounds, camera width, the banner strip and the coin counter. Most keep no state and look
 * up what they need on each call, so a missing object or component just ends the call. The coin
 * counter and save notice are read from Prefs afresh, so a panel has to keep calling to stay
 * current.
 */
#include "game/frontend/menu_common.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"

#include <cmath>
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

void SetPreviewBools(k9::GameObject* go, bool fwd, bool rev) {
    if (!go) return;
    if (auto* a = go->GetComponent<k9::Animator>()) {
        a->SetBool("fwd", fwd);
        a->SetBool("rev", rev);
    }
}

void ShowEntering(k9::GameObject* go) {
    if (!go) return;
    go->SetActive(true);
    SetPreviewBools(go, false, true);
}

// Either model may be null, and the incoming one still shows when there is no outgoing one. "fwd"
// is cleared before the model is hidden.
void FinishPreviewSwap(k9::GameObject* outgoing, k9::GameObject* incoming) {
    if (outgoing) {
        if (auto* a = outgoing->GetComponent<k9::Animator>()) a->SetBool("fwd", false);
        outgoing->SetActive(false);
    }
    ShowEntering(incoming);
}

void PlayClick() {
    k9::GameObject* go = k9::GameObject::Find(kClickSoundName);
    if (!go) return;
    if (auto* source = go->GetComponent<k9::AudioSource>()) source->Play();
}

void PlayUi(sound::Sfx sfx) {
    k9::GameObject* go = k9::GameObject::Find(kClickSoundName);
    if (go) sound::PlayOn(go->GetComponent<k9::AudioSource>(), sfx);
}

void KeepViewWidth::LateUpdate() {
    auto* camera = GetComponent<k9::Camera>();
    if (!camera) return;
    const float w = float(k9::Camera::viewportWidth()), h = float(k9::Camera::viewportHeight());
    const float aspect = h > 0 ? w / h : 16.0f / 9.0f;
    constexpr float kWide = 16.0f / 9.0f;
    float fov = wideFieldOfView;
    if (aspect < kWide) {
        // The half width seen at 16:9 is kept and divided by the real aspect. With 50 degrees at
        // 4:3: tan 25 is 0.466, times 1.778 gives 0.829, over 1.333 gives 0.622, so the view opens
        // to about 63.7 degrees.
        const float halfWidth = std::tan(wideFieldOfView * 0.5f * k9::kDeg2Rad) * kWide;
        fov = 2 * std::atan(halfWidth / aspect) * k9::kRad2Deg;
    }
    camera->fieldOfView = fov;
}

k9::Rect MenuBannerStrip() {
    const k9::Vec2 screen{float(k9::Screen::width()), float(k9::Screen::height())};
    const float scale = k9::Canvas::ScaleFor({1280, 720}, screen);
    const k9::Vec2 size = kMenuBannerSize * scale;
    return {(screen.x - size.x) * 0.5f, 0, size.x, size.y};
}

void ShowCoins(const k9::Ref<k9::Text>& label) {
    if (!label) return;
    label->text = std::to_string(k9::Prefs::GetInt(keys::kTotalScore));
    k9::GameObject* box = label->gameObject()->parent();
    if (k9::GameObject* notice = box ? box->FindChild(kSaveNoticeName) : nullptr) {
        const bool failing = k9::Prefs::SavingFails();
        // Runs every frame, so the notice is switched only when its state differs.
        if (notice->activeSelf() != failing) notice->SetActive(failing);
    }
}

}  // namespace game::frontend
