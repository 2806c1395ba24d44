#include "game/frontend/preview_motion.h"

#include <algorithm>

#include "engine/anim/animator.h"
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
        offset = travel * EaseOut(float(a->TimeInState("fwd")) / leaveTime);
    } else if (a->GetBool("rev") && a->TimeInState("rev") < enterTime) {
        offset = -travel * (1 - EaseOut(float(a->TimeInState("rev")) / enterTime));
    }
    transform().localPosition = home_ + offset;
}

void PanelSlide::Awake() {
    if (auto* rt = GetComponent<k9::RectTransform>()) {
        home_ = rt->anchoredPosition;
        rt->anchoredPosition = home_ + k9::Vec2(0, hiddenOffset);
    }
}

void PanelSlide::LateUpdate() {
    auto* rt = GetComponent<k9::RectTransform>();
    const k9::Animator* a = GetComponent<k9::Animator>();
    if (!rt || !a) return;
    float shown = 0;  // 0 off screen, 1 in place
    if (a->GetBool("disablePanel"))
        shown = 1 - EaseOut(float(a->TimeInState("disablePanel")) / slideTime);
    else if (a->GetBool("enablePanel"))
        shown = EaseOut(float(a->TimeInState("enablePanel")) / slideTime);
    rt->anchoredPosition = home_ + k9::Vec2(0, hiddenOffset * (1 - shown));
}

}  // namespace game::frontend
