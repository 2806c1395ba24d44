#pragma once
// A rectangle of colour or texture. A fill fraction below 1 shows only part of
// it, cut along the fill direction: how the bars and level meters are drawn.
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace k9 {

enum class FillMethod { Horizontal, Vertical };
enum class FillOrigin { Start, End };  // Start: from the left or the bottom

class Image : public Graphic {
public:
    TexturePtr texture;  // null: a solid colour
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;

    float fillAmount() const { return fillAmount_; }
    // Clamped into 0..1; NaN reads as empty.
    void SetFillAmount(float amount);

    // The part of a rectangle the fill shows, and the texture coordinates of that part.
    Rect FilledRect(const Rect& full) const;
    Rect FilledUv() const;

private:
    float fillAmount_ = 1;
};

}  // namespace k9
