#pragma once
// Full-screen colour fade. A fade out takes the overlay from clear to the
// colour over `length` seconds of game time, one step a frame. When it is
// complete the final hook runs (the game ends the level there), and a second
// later the overlay object is switched off.
#include <functional>

#include "engine/core/core.h"

namespace k9 {
class Image;
}

namespace k9::kits {

class ScreenFade : public Component {
public:
    Ref<GameObject> overlay;  // the object carrying the full-screen image
    Ref<Image> image;         // coloured as the fade runs
    float holdAfter = 1.0f;   // seconds between the final hook and hiding the overlay
    std::function<void()> onFadeComplete;

    // fadeOut: clear -> colour; otherwise colour -> clear.
    void StartFade(Color color, float length, bool fadeOut = true);

    Color color() const { return color_; }
    bool running() const { return running_; }
    int completions() const { return completions_; }

private:
    Coroutine FadeRoutine(Color color, float length, bool fadeOut);
    void Apply(Color c);
    Color color_ = Color::Clear();
    bool running_ = false;
    int completions_ = 0;
    CoroutineId routine_;
};

}  // namespace k9::kits
