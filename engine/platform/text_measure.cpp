/*
 * Builds a measuring function that lays text out with a glyph atlas made on first use for each
 * pixel size and weight.
 */
#include "engine/platform/text_measure.h"

#include <map>
#include <memory>

#include "engine/platform/glyph_atlas.h"

namespace k9::platform {

TextMeasureFn MakeGlyphTextMeasure(FontLibrary& fonts) {
    // Shared ownership lets copies of the returned function use one cache.
    auto atlases = std::make_shared<std::map<std::pair<int, bool>, std::unique_ptr<GlyphAtlas>>>();
    return [&fonts, atlases](const std::string& text, int px, bool bold) {
        auto& slot = (*atlases)[{px, bold}];
        if (!slot) {
            TTF_Font* font = fonts.FontAt(px, bold);
            // The slot stays empty here, so the next call asks for the font again.
            if (!font) return Vec2(0, 0);
            slot = std::make_unique<GlyphAtlas>(font);
        }
        TextLayout layout = LayoutText(*slot, text, 0, TextAlign::Left);
        return Vec2(float(layout.width), float(layout.height));
    };
}

}  // namespace k9::platform
