#include "engine/ui/image.h"

#include <cmath>

namespace k9 {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

namespace {
// Cuts the unit or full rectangle along one axis, keeping `fraction` of it from one end.
Rect Cut(Rect r, FillMethod method, FillOrigin origin, float fraction) {
    if (method == FillMethod::Horizontal) {
        float w = r.width * fraction;
        if (origin == FillOrigin::End) r.x += r.width - w;
        r.width = w;
    } else {
        float h = r.height * fraction;
        if (origin == FillOrigin::End) r.y += r.height - h;
        r.height = h;
    }
    return r;
}
}  // namespace

Rect Image::FilledRect(const Rect& full) const { return Cut(full, fillMethod, fillOrigin, fillAmount_); }
Rect Image::FilledUv() const { return Cut(Rect{0, 0, 1, 1}, fillMethod, fillOrigin, fillAmount_); }

}  // namespace k9
