#pragma once
// A pressable element. A click is a press and a release over the same button;
// a button that is not interactable takes no press.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace k9 {

// The actions a button runs, in the order they were added.
class UiAction {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }
    // A listener that adds or removes listeners affects the next click, not this one.
    void Invoke() const {
        auto snapshot = listeners_;
        for (auto& fn : snapshot)
            if (fn) fn();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

struct ButtonColors {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    const Color& For(ButtonState s) const;
};

class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;  // "clickable"
    UiAction onClick;
    ButtonColors colors;
    // The graphic tinted by the state colours; the graphic on the button's own object when unset.
    Ref<Graphic> targetGraphic;

    ButtonState state() const;
    // Whether the mouse is over it, interactable or not, as of this frame.
    bool hovered() const { return hovered_; }
    Graphic* TargetGraphic() const;

    // Runs the actions as a click would, if the button is interactable, enabled and
    // active. For the autoplay driver; players go through the UI system.
    bool Click();

    void OnPointerClick(const PointerEventData& e) override;
    bool AcceptsPress() const override { return interactable; }

    // Set by the UI system each frame.
    void SetPointerState(bool hovered, bool pressed) {
        hovered_ = hovered;
        pressed_ = pressed;
    }

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace k9
