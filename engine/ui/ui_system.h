#pragma once
// Routes pointers to the UI. Runs at the start of the frame, after the input
// is latched and before scripts update, so a click's actions run before the
// Updates of the frame it happened in.
//
// Pointers: the mouse (pointer id -1, left button) and every touch (its
// fingerId). What a pointer hits is the topmost element under it: canvases
// with a higher sortingOrder first (overlay canvases above camera ones), then
// elements later in the hierarchy. An element takes pointers when it carries an
// enabled Graphic with raycastTarget or an enabled Button, on an active object,
// with a rectangle that is not empty (a layout scaled to zero takes none).
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect.h"

namespace k9 {

class Button;
class GameObject;

class UISystem : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;

    void EarlyUpdate() override;

    static UISystem* Current() { return current_; }
    // Whether the pointer is over an element that takes pointers, as of this frame.
    static bool IsPointerOverUi(int pointerId);
    // Whether the pointer is pressed and its press began over the UI: look controls
    // ignore such drags so turning the camera never starts on a button.
    static bool PressStartedOnUi(int pointerId);
    // Whether the pointer is pressed on something that takes clicks (a button):
    // that press belongs to the button, not to whatever the game does with a tap.
    static bool PressIsOnClickable(int pointerId);
    // The topmost element that takes pointers under a screen point, from the current
    // state of the scene; null over nothing.
    static GameObject* HitTest(Vec2 screenPosition);

    // The button the keyboard and pad focus is on, while it is shown; null otherwise.
    static GameObject* Focused();
    // Off while the game uses the arrows, Enter and the pad for playing.
    static void SetNavigationEnabled(bool on);
    static bool navigationEnabled() { return navigationEnabled_; }

private:
    struct Target {
        GameObject* object;
        GameObject* canvasObject;
        Rect screenRect;
    };
    struct Pointer {
        bool pressed = false;
        bool pressOnUi = false;
        bool overUi = false;
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Ref<GameObject> downTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        const Target* hit = nullptr;  // this frame only
        bool seen = false;
    };
    enum class Phase { None, Down, Held, Up, Cancel };

    static std::vector<Target> CollectTargets();
    const Target* TopHit(Vec2 screen) const;
    void Track(int id, Vec2 position, Vec2 delta, Phase phase);
    void Release(Pointer& p, const PointerEventData& e, bool canceled);
    void UpdateButtonStates();
    void Navigate();

    static inline UISystem* current_ = nullptr;
    std::vector<Target> targets_;  // topmost first
    std::map<int, Pointer> pointers_;
    std::vector<Ref<Button>> styled_;
    Ref<GameObject> focused_;
    bool focusShown_ = false;
    int stickDirection_ = 0;  // the stick's last direction, so a held stick moves once
    static inline bool navigationEnabled_ = true;
};

}  // namespace k9
