#pragma once
// The UI's text measure from the same glyph layout the renderer draws with,
// kerning included, so what layout code measures is what shows. Keeps CPU
// glyph atlases of its own; the font library must outlive the function.
#include "engine/platform/font_library.h"
#include "engine/ui/text_metrics.h"

namespace k9::platform {

TextMeasureFn MakeGlyphTextMeasure(FontLibrary& fonts);

}  // namespace k9::platform
