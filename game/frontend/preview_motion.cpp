/*
 * Turns the time an Animator bool has been set into a position, eased so that motion starts fast
 * and settles. Both components record their home in Awake and each frame write home plus an
 * offset, so a move made elsewhere is overwritten.
 */
#include "game/frontend/preview_motion.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game::frontend {

namespace {

float EaseOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

void PreviewMotion::Awake() { home_ = transform().localPosition; }

void PreviewMotion::LateUpdate() {
    const k9::Animator* a = GetComponent<k9::Animator>();
    if (!a) return;
    k9::Vec3 offset{0, 0, 0};
    if (a->GetBool("fwd")) {
        // "fwd" wins over "rev". Halfway through leaveTime the ease gives 0.75, so a travel of 2.6
        // has moved 1.95; past the end it holds at full travel.
        offset = travel * EaseOut(float(a->TimeInState("fwd")) / leaveTime);
    } else if (a->GetBool("rev") && a->TimeInState("rev") < enterTime) {
        offset = -travel * (1 - EaseOut(float(a->TimeInState("rev")) / enterTime));
    }
    transform().localPosition = home_ + offset;
}

// Far enough below for the panel to be off a screen of any height.
static float HiddenBelow(const k9::RectTransform& rt, float atLeast) {
    const k9::Canvas* canvas = rt.canvas();
    // For a panel 600 high, a canvas of 720 needs -680, so -760 stands; a canvas of 1280 needs
    // -960, which wins.
    const float clear = canvas ? -(canvas->rect().height * 0.5f + rt.sizeDelta.y * 0.5f + 20) : atLeast;
    return std::min(atLeast, clear);
}

void PanelSlide::Awake() {
    if (auto* rt = GetComponent<k9::RectTransform>()) {
        home_ = rt->anchoredPosition;
        // Starts hidden, so the panel is not seen in place before the first LateUpdate.
        rt->anchoredPosition = home_ + k9::Vec2(0, HiddenBelow(*rt, hiddenOffset));
    }
}

void PanelSlide::LateUpdate() {
    auto* rt = GetComponent<k9::RectTransform>();
    const k9::Animator* a = GetComponent<k9::Animator>();
    if (!rt || !a) return;
    float shown = 0;  // 0 off screen, 1 in place
    if (a->GetBool("disablePanel")) shown = 1 - EaseOut(float(a->TimeInState("disablePanel")) / slideTime);
    else if (a->GetBool("enablePanel")) shown = EaseOut(float(a->TimeInState("enablePanel")) / slideTime);
    rt->anchoredPosition = home_ + k9::Vec2(0, HiddenBelow(*rt, hiddenOffset) * (1 - shown));
}

}  // namespace game::frontend
