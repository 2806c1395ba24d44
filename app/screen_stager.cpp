/*
 * Frames count only while the screen's scene is active; they space out the steps, and after the
 * last one time adds up until done_.
 */
#include "app/screen_stager.h"

#include "engine/core/core.h"

namespace app {

void ScreenStager::PostLateUpdate() {
    k9::Engine* engine = k9::Engine::Current();
    k9::Scene* scene = engine ? engine->activeScene() : nullptr;
    if (done_ || !scene || scene->name() != screen_.scene) return;
    if (++frames_ < game::frontend::kTourStepFrames) return;
    if (next_ < screen_.steps.size()) {
        screen_.steps[next_++](*scene);
        // Settling too waits out a full gap.
        frames_ = 0;
        return;
    }
    settled_ += k9::Time::unscaledDeltaTime;
    if (settled_ >= screen_.settleSeconds) done_ = true;
}

}  // namespace app
