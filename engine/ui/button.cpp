/*
 * Works out a button's state, the colour that goes with it and what a click runs. Hover and press
 * are flags set through SetPointerState, and both ways of clicking end in onClick.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace k9 {

const Color& ButtonColors::For(ButtonState s) const {
    switch (s) {
        case ButtonState::Highlighted: return highlighted;
        case ButtonState::Pressed: return pressed;
        case ButtonState::Disabled: return disabled;
        case ButtonState::Normal: break;
    }
    return normal;
}

// The order ranks the states: disabled hides a press, and a press hides the hover under it.
ButtonState Button::state() const {
    if (!interactable) return ButtonState::Disabled;
    if (pressed_) return ButtonState::Pressed;
    if (hovered_) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

}  // namespace k9
