/*
 * Finds a graphic's rectangle through the RectTransform on its object; without one, the screen
 * rectangle is empty.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace k9 {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::GetScreenRect() const {
    if (auto* rt = rectTransform()) return rt->GetScreenRect();
    return {};
}

}  // namespace k9
