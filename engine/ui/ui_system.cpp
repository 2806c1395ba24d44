/*
 * Turns mouse, touch, keyboard and pad input into handler calls, focus moves and button looks.
 * Each EarlyUpdate collects the targets, tracks the mouse and then the touches against them, drops
 * vanished fingers, moves the focus and finally restyles the buttons. A press fixes its down,
 * click and drag objects, which are held as references until Release. The static pointer queries
 * answer from the last EarlyUpdate, except HitTest, which collects the targets afresh.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_navigation.h"

namespace k9 {

namespace {

// A Button counts even without a graphic that takes raycasts; disabled components are passed over.
bool TakesPointers(const GameObject& go) {
    for (auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<Button*>(c.get())) return true;
    }
    return false;
}

template <class I>
bool HasHandler(const GameObject& go) {
    for (auto& c : go.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The nearest object from `from` up to the canvas object that has an I.
template <class I>
GameObject* NearestHandler(GameObject* from, const GameObject* canvasObject) {
    for (GameObject* g = from; g; g = g->parent()) {
        if (HasHandler<I>(*g)) return g;
        // The canvas object itself is tried before the climb stops, so a handler on it is found
        // but one on its ancestors is not.
        if (g == canvasObject) break;
    }
    return nullptr;
}

template <class I, class F>
void Deliver(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return;
    // A handler may add components while it runs, so the walk goes over a copy of the pointers.
    // The enabled test comes just before each call, so a handler can switch off the ones after it.
    std::vector<Component*> snapshot;
    for (auto& c : go->components()) snapshot.push_back(c.get());
    for (Component* c : snapshot)
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(c)) call(*h);
}

bool Accepts(GameObject* clickObject) {
    if (!clickObject) return false;
    for (auto& c : clickObject->components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<IPointerClickHandler*>(c.get()); h && h->AcceptsPress()) return true;
    return false;
}

}  // namespace

UISystem::UISystem() {
    current_ = this;
    navigationEnabled_ = true;
}
UISystem::~UISystem() {
    // If a newer system has taken over, it stays current.
    if (current_ == this) current_ = nullptr;
}

GameObject* UISystem::Focused() {
    // The static flag is tested too, so switching navigation off hides the focus at once, before
    // Navigate clears focusShown_.
    if (!current_ || !current_->focusShown_ || !navigationEnabled_) return nullptr;
    GameObject* go = current_->focused_.get();
    return go && go->activeInHierarchy() ? go : nullptr;
}

void UISystem::SetNavigationEnabled(bool on) { navigationEnabled_ = on; }

namespace {

// Keys and the d-pad win over the stick, and their early returns leave stickDirection as it was.
NavMove ReadMove(int& stickDirection) {
    const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    if (Input::GetKeyDown(Key::Tab)) return shift ? NavMove::Previous : NavMove::Next;
    if (Input::GetKeyDown(Key::UpArrow) || Input::GetGamepadButtonDown(GamepadButton::DPadUp)) return NavMove::Up;
    if (Input::GetKeyDown(Key::DownArrow) || Input::GetGamepadButtonDown(GamepadButton::DPadDown)) return NavMove::Down;
    if (Input::GetKeyDown(Key::LeftArrow) || Input::GetGamepadButtonDown(GamepadButton::DPadLeft)) return NavMove::Left;
    if (Input::GetKeyDown(Key::RightArrow) || Input::GetGamepadButtonDown(GamepadButton::DPadRight))
        return NavMove::Right;
    // The stick moves once per push past half way.
    const float x = Input::GetGamepadAxis(GamepadAxis::LeftX), y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    // 0 is centred; 1 to 4 are up, down, left and right. A push right to 0.6 moves once. Easing to
    // 0.4 keeps the direction, so going back to 0.6 does not move again; the stick must first drop
    // to 0.3 or change direction.
    int dir = 0;
    if (std::max(std::abs(x), std::abs(y)) > 0.5f) dir = std::abs(x) > std::abs(y) ? (x > 0 ? 4 : 3) : (y > 0 ? 1 : 2);
    else if (std::max(std::abs(x), std::abs(y)) > 0.3f) dir = stickDirection;  // between the thresholds: no change
    const int last = std::exchange(stickDirection, dir);
    if (dir == last || !Input::gamepadConnected()) return NavMove::None;
    switch (dir) {
        case 1: return NavMove::Up;
        case 2: return NavMove::Down;
        case 3: return NavMove::Left;
        case 4: return NavMove::Right;
        default: return NavMove::None;
    }
}

bool ActivatePressed() {
    return Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space) ||
           Input::GetGamepadButtonDown(GamepadButton::A);
}

}  // namespace

// Lists the reachable buttons, then applies at most one move or one press per frame. A move wins
// over a press made in the same frame.
void UISystem::Navigate() {
    // Buttons a click could reach: interactable, and the topmost thing under their own centre.
    std::vector<GameObject*> candidates;
    std::vector<Rect> rects;
    for (const Target& t : targets_) {
        auto* b = t.object->GetComponent<Button>();
        if (!b || !b->isActiveAndEnabled() || !b->interactable || !b->navigable) continue;
        const Target* top = TopHit(t.screenRect.center());
        // The topmost element may be a label or image inside the button, so climb to its click
        // handler before comparing.
        GameObject* over = top ? NearestHandler<IPointerClickHandler>(top->object, top->canvasObject) : nullptr;
        if (over != t.object) continue;
        candidates.push_back(t.object);
        rects.push_back(t.screenRect);
    }
    // Only the display goes off; focused_ is kept so the next key can bring the focus back at the
    // same button.
    if (Input::GetMouseButtonDown(kMouseLeft) || Input::touchCount() > 0) focusShown_ = false;  // pointing again
    if (!navigationEnabled_) {
        focusShown_ = false;
        return;
    }
    const auto at = std::find(candidates.begin(), candidates.end(), focused_.get());
    int current = at == candidates.end() ? -1 : int(at - candidates.begin());
    if (current < 0) focusShown_ = false;

    const NavMove move = ReadMove(stickDirection_);
    if (move != NavMove::None && !candidates.empty()) {
        // While the focus is hidden, a move only brings it back: where it was if that button is
        // still reachable, else at the first one.
        int next = focusShown_    ? NavigateFrom(rects, current, move)
                   : current >= 0 ? current
                                  : FirstInReadingOrder(rects);
        if (next >= 0) focused_ = candidates[size_t(next)];
        focusShown_ = true;
        return;
    }
    if (!ActivatePressed() || candidates.empty()) return;
    if (!focusShown_ || current < 0) {
        // A lone button (the objective's OK) is pressed at once; otherwise the first press shows the focus.
        if (candidates.size() != 1) {
            focused_ = candidates[size_t(current >= 0 ? current : FirstInReadingOrder(rects))];
            focusShown_ = true;
            return;
        }
        focused_ = candidates.front();
    }
    if (auto* b = focused_ ? focused_->GetComponent<Button>() : nullptr) {
        focusShown_ = true;
        b->Click();
    }
}

std::vector<UISystem::Target> UISystem::CollectTargets() {
    std::vector<Target> out;
    auto canvases = Canvas::InDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        size_t first = out.size();
        GameObject* canvasObject = (*it)->gameObject();
        detail::ForEachUiElement(**it, [&](const detail::UiElement& e) {
            if (!e.screenRect.empty() && TakesPointers(*e.object))
                out.push_back({e.object, canvasObject, e.screenRect});
        });
        // Elements arrive in drawing order, so each canvas's run is reversed. Canvas A with a1, a2
        // drawn before B with b1, b2 gives b2, b1, a2, a1.
        std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
    }
    return out;
}

const UISystem::Target* UISystem::TopHit(Vec2 screen) const {
    // The first match is the topmost. The returned pointer is good only until targets_ is assigned
    // again.
    for (const Target& t : targets_)
        if (t.screenRect.Contains(screen)) return &t;
    return nullptr;
}

GameObject* UISystem::HitTest(Vec2 screenPosition) {
    for (const Target& t : CollectTargets())
        if (t.screenRect.Contains(screenPosition)) return t.object;
    return nullptr;
}

bool UISystem::IsPointerOverUi(int pointerId) {
    if (!current_) return false;
    auto it = current_->pointers_.find(pointerId);
    return it != current_->pointers_.end() && it->second.overUi;
}

bool UISystem::PressStartedOnUi(int pointerId) {
    if (!current_) return false;
    auto it = current_->pointers_.find(pointerId);
    return it != current_->pointers_.end() && it->second.pressed && it->second.pressOnUi;
}

bool UISystem::PressIsOnClickable(int pointerId) {
    if (!current_) return false;
    auto it = current_->pointers_.find(pointerId);
    // The click object was fixed at the press, so this can stay true while the pointer slides off
    // it.
    return it != current_->pointers_.end() && it->second.pressed && it->second.clickTarget;
}

void UISystem::EarlyUpdate() {
    Input::LatchFrame(Time::frameCount);
    targets_ = CollectTargets();
    // Old hits point into the list just replaced. A pointer still unseen after tracking has
    // vanished.
    for (auto& [id, p] : pointers_) {
        p.seen = false;
        p.hit = nullptr;
    }

    Vec2 mouse = Input::mousePosition();
    Phase mousePhase = Input::GetMouseButtonDown(0) ? Phase::Down
                       : Input::GetMouseButtonUp(0) ? Phase::Up
                       : Input::GetMouseButton(0)   ? Phase::Held
                                                    : Phase::None;
    auto known = pointers_.find(kMousePointerId);
    // Worked out before Track overwrites the stored position. The first frame has no earlier one,
    // so the delta is zero.
    Vec2 mouseDelta = known == pointers_.end() ? Vec2(0) : mouse - known->second.position;
    Track(kMousePointerId, mouse, mouseDelta, mousePhase);

    const std::vector<Touch> touches = Input::touches();  // handlers may feed or reset input
    for (const Touch& t : touches) {
        Phase phase = Phase::Held;
        if (t.phase == TouchPhase::Began) phase = Phase::Down;
        if (t.phase == TouchPhase::Ended) phase = Phase::Up;
        if (t.phase == TouchPhase::Canceled) phase = Phase::Cancel;
        Track(t.fingerId, t.position, t.deltaPosition, phase);
    }

    // Fingers that vanished without an end (input reset, focus lost) lose their press.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        // A finger that ended normally is dropped here too, once it is no longer listed, so its
        // entry lasts through the frame it lifted in.
        if (it->first != kMousePointerId && !p.seen) {
            if (p.pressed) Release(p, PointerEventData{it->first, p.position, Vec2(0), p.pressPosition, 0}, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    Navigate();
    UpdateButtonStates();
}

void UISystem::Track(int id, Vec2 position, Vec2 delta, Phase phase) {
    Pointer& p = pointers_[id];
    p.seen = true;
    p.position = position;
    p.hit = TopHit(position);
    p.overUi = p.hit != nullptr;
    PointerEventData e{id, position, delta, p.pressPosition, 0};

    // A press can be missed when the button went down and up around a reset.
    if (p.pressed && (phase == Phase::None || phase == Phase::Down)) Release(p, e, true);

    switch (phase) {
        case Phase::Down: {
            p.pressed = true;
            p.pressOnUi = p.overUi;
            p.pressPosition = e.pressPosition = position;
            GameObject* hitObject = p.hit ? p.hit->object : nullptr;
            GameObject* canvasObject = p.hit ? p.hit->canvasObject : nullptr;
            // Each kind of handler is sought separately, so a button inside a draggable panel can
            // take the click while the panel takes the drag.
            p.downTarget = NearestHandler<IPointerDownHandler>(hitObject, canvasObject);
            GameObject* click = NearestHandler<IPointerClickHandler>(hitObject, canvasObject);
            // If the nearest click handler refuses the press, it is not passed on to one further
            // up.
            p.clickTarget = Accepts(click) ? click : nullptr;
            p.dragTarget = NearestHandler<IDragHandler>(hitObject, canvasObject);
            Deliver<IPointerDownHandler>(p.downTarget.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case Phase::Held:
            // Drags go to the object found at the press, wherever the pointer is now.
            if (p.pressed && delta != Vec2(0))
                Deliver<IDragHandler>(p.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(e); });
            break;
        case Phase::Up:
        case Phase::Cancel:
            if (p.pressed) Release(p, e, phase == Phase::Cancel);
            break;
        case Phase::None: break;
    }
}

void UISystem::Release(Pointer& p, const PointerEventData& e, bool canceled) {
    // The targets are copied out and the press is reset before any handler runs, so a handler that
    // asks finds the press already over.
    GameObject* down = p.downTarget.get();
    GameObject* click = p.clickTarget.get();
    p.pressed = false;
    p.pressOnUi = false;
    p.downTarget.Reset();
    p.clickTarget.Reset();
    p.dragTarget.Reset();
    Deliver<IPointerUpHandler>(down, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (canceled || !click || !click->activeInHierarchy()) return;
    // A click needs the release to be over the object that was pressed, so sliding off and back
    // still clicks. Acceptance is asked again because it may have changed since the press, even in
    // the up handlers.
    GameObject* over = p.hit ? NearestHandler<IPointerClickHandler>(p.hit->object, p.hit->canvasObject) : nullptr;
    if (over != click || !Accepts(click)) return;
    Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler& h) {
        if (h.AcceptsPress()) h.OnPointerClick(e);
    });
}

// Clears the looks given last frame, then gathers hover and press per button before setting them,
// so two pointers on one button add up instead of the last one winning.
void UISystem::UpdateButtonStates() {
    for (auto& b : styled_)
        if (b) b->SetPointerState(false, false);
    styled_.clear();

    struct Look {
        Button* button;
        bool hovered = false;
        bool pressed = false;
    };
    std::vector<Look> looks;
    auto lookOf = [&](GameObject* go) -> Look* {
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        if (!b) return nullptr;
        for (auto& l : looks)
            if (l.button == b) return &l;
        // The pointer is good only until the next call, which may grow the vector.
        return &looks.emplace_back(Look{b});
    };
    auto buttonUnder = [](const Pointer& p) {
        return p.hit ? NearestHandler<IPointerClickHandler>(p.hit->object, p.hit->canvasObject) : nullptr;
    };

    for (auto& [id, p] : pointers_) {
        // Only a mouse that is not pressed hovers; a finger resting on a button does not.
        if (id == kMousePointerId && !p.pressed)
            if (Look* l = lookOf(buttonUnder(p))) l->hovered = true;
        // The pressed look goes when the pointer slides off and comes back with it, matching where
        // a release would click.
        if (p.pressed && p.clickTarget && buttonUnder(p) == p.clickTarget.get())
            if (Look* l = lookOf(p.clickTarget.get())) l->pressed = true;
    }
    if (GameObject* f = Focused())
        if (Look* l = lookOf(f)) l->hovered = true;
    for (auto& l : looks) {
        l.button->SetPointerState(l.hovered, l.pressed);
        // Held as references because a button can be destroyed before the next frame clears its
        // look.
        styled_.emplace_back(l.button);
    }
}

}  // namespace k9
