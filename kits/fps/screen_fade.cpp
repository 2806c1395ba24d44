/*
 * Runs a screen fade as a coroutine that recolours the image once a frame, then calls the
 * completion hook and, after a hold, switches the overlay off.
 */
#include "kits/fps/screen_fade.h"

#include "engine/ui/image.h"

namespace k9::kits {

void ScreenFade::StartFade(Color color, float length, bool fadeOut) {
    if (running_) StopCoroutine(routine_);
    if (GameObject* o = overlay.get()) o->SetActive(true);
    running_ = true;
    routine_ = StartCoroutine(FadeRoutine(color, length, fadeOut));
}

Coroutine ScreenFade::FadeRoutine(Color color, float length, bool fadeOut) {
    Color c = color;
    c.a = fadeOut ? 0.0f : 1.0f;
    Apply(c);
    double t = 0;
    while (!Elapsed(t, length)) {
        t += Time::deltaTime;
        // The step that reaches the full length uses exactly 1, so the fade ends on its final
        // colour; 0.6 s into a 1.2 s fade gives 0.5.
        float a = length > 0 && !Elapsed(t, length) ? Clamp01(float(t / length)) : 1.0f;
        c.a = fadeOut ? a : 1.0f - a;
        Apply(c);
        co_await WaitForNextFrame{};
    }
    running_ = false;
    ++completions_;
    if (onFadeComplete) onFadeComplete();
    co_await WaitForSeconds{holdAfter};
    if (GameObject* o = overlay.get()) o->SetActive(false);
}

void ScreenFade::Apply(Color c) {
    color_ = c;
    if (Image* img = image.get()) img->color = c;
}

}  // namespace k9::kits
