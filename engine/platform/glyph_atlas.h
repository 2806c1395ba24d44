#pragma once
// Glyphs of one face at one pixel size, each rasterised once by SDL2_ttf and
// packed on shelves into one coverage image, and the layout that turns a string
// into glyph quads on it. Nothing here touches GL: the text cache uploads the
// rows that changed, so a string whose glyphs are all in costs no upload.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/font_library.h"

namespace k9::platform {

struct AtlasGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // ink rectangle in the atlas (empty for a space)
    int offsetX = 0, offsetY = 0;    // ink's top left from the pen position on the line's top
    int advance = 0;
};

class GlyphAtlas {
public:
    static constexpr int kWidth = 512;
    static constexpr int kMaxHeight = 2048;

    explicit GlyphAtlas(TTF_Font* font);

    // Rasterises and packs the glyph on first use.
    const AtlasGlyph& Glyph(char32_t codepoint);
    // Extra pen movement between two glyphs, pixels.
    int Kerning(char32_t left, char32_t right);
    TTF_Font* font() const { return font_; }
    int lineSkip() const { return lineSkip_; }
    int fontHeight() const { return fontHeight_; }

    int width() const { return kWidth; }
    int height() const { return height_; }
    // One byte of coverage per pixel, rows top first.
    const std::vector<uint8_t>& coverage() const { return pixels_; }
    int glyphCount() const { return int(glyphs_.size()); }

    // Rows written since the last call ([y0, y1)); false when nothing changed.
    // `grown` says the image got taller, so it must go up whole.
    bool TakeDirty(int* y0, int* y1, bool* grown);

private:
    bool Reserve(int w, int h, int* x, int* y);

    TTF_Font* font_;
    int lineSkip_ = 0;
    int fontHeight_ = 0;
    int height_ = 64;
    std::vector<uint8_t> pixels_;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyY0_ = 0, dirtyY1_ = 0;
    bool grown_ = true;  // the first upload is whole
    bool full_ = false;
};

// One glyph placed in a text block: block pixels (top-left origin) and atlas pixels.
struct GlyphQuad {
    int x, y, w, h;
    int u, v;
};

struct TextLayout {
    int width = 0;  // the block: the wrap width when wrapping, else the widest line
    int height = 0;
    std::vector<GlyphQuad> quads;
};

// Breaks at newlines and, with wrapWidth > 0, at spaces (inside a word that
// alone is too wide); lines are aligned within the block. Kerned by the face's
// kerning pairs unless told otherwise (SDL2_ttf's own string path does not kern).
TextLayout LayoutText(GlyphAtlas& atlas, const std::string& utf8, int wrapWidth, TextAlign align, bool kerning = true);

// The block drawn on the CPU from the atlas: what the GL path draws, for checks.
TextImage Compose(const GlyphAtlas& atlas, const TextLayout& layout);

}  // namespace k9::platform
