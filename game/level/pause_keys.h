#pragma once
// The keys a player reaches for in a level: Escape, the phone's back key and
// the pad's B or Start press the pause button when nothing else is up and
// Resume on the pause dialog. Losing the window's focus (minimised, another
// window, the app sent to the background) pauses as the button does. On foot
// it holds the mouse for looking while nothing asks for the pointer; while
// the level plays it keeps the menus' keyboard and pad focus off. While the
// objective is up the riding controls are held.
#include "engine/core/core.h"

namespace k9::kits {
class BikeControlHub;
}

namespace game {

class UIScript;

class PauseKeys : public k9::Component {
public:
    void Update() override;
    void OnDisable() override;

    // Whether the pause button would take a press now: the level runs, no dialog
    // or full-screen ad is up and the button is not covered.
    static bool CanPause(const UIScript& ui);
    // Whether the pointer belongs to mouse look: on foot with nothing to click.
    static bool WantsMouseLook(const UIScript& ui);

private:
    k9::Ref<k9::kits::BikeControlHub> ridingHub_;
};

}  // namespace game
