#pragma once
// Presses on-screen buttons the way a player's mouse does: the pointer goes to
// the button's centre, presses and lets go. A full-screen test ad in the way
// is closed first, with its own close button. Also finds the objects a player
// would look for on screen, by name.
#include <string>

#include "engine/core/core.h"

namespace k9 {
class Button;
}

namespace app::autoplay {

// The first active object of that name at or below `root`, depth first.
k9::GameObject* FindActive(k9::GameObject* root, const std::string& name);
// The same over the active scene's roots (and the kept objects after them).
k9::GameObject* FindActiveInScene(const std::string& name);
// An active, enabled, interactable button on the object of that name below `root`.
k9::Button* FindButton(k9::GameObject* root, const std::string& name);

class UiClicker {
public:
    // Frames between clicks, so a panel that a click opens is built and laid out first.
    int cooldownFrames = 6;

    // Feeds one click for the next frame; false while the last one still settles
    // or when a full-screen ad had to be closed first (ask again next frame).
    bool Click(k9::Button* button);
    // Closes a full-screen ad that is up; true when one was there.
    bool CloseFullScreenAd();
    // Call once a frame.
    void Tick() {
        if (cooldown_ > 0) --cooldown_;
    }
    bool ready() const { return cooldown_ == 0; }
    // Clicks that could not reach the pointer (something covered the button) went through Button::Click.
    int directClicks() const { return directClicks_; }

private:
    void PointerClick(k9::Vec2 at);
    int cooldown_ = 0;
    int directClicks_ = 0;
};

}  // namespace app::autoplay
