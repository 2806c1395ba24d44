/*
 * Rasterises glyphs on first use into a one-byte-a-pixel coverage atlas, and lays text out as
 * quads that refer to it. Layout decodes the UTF-8, breaks it into lines, measures each and then
 * places its glyphs; measuring already packs the glyphs, so placing finds them cached. Packed rows
 * gather in a dirty range until a caller takes it to update its texture. Compose instead builds an
 * RGBA image on the CPU, from a layout and the atlas it was made with.
 */
#include "engine/platform/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>

#include "engine/core/log.h"

namespace k9::platform {

namespace {

constexpr int kPad = 1;  // keeps linear filtering from bleeding between neighbours

// UTF-8 to code points; a broken sequence becomes U+FFFD rather than stopping the text.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = uint8_t(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's top bits give the number of continuation bytes, and the mask below keeps
        // its payload. For C3 A9, extra is 1, C3 & 1F is 3, and (3 << 6) | 29 gives E9.
        const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        char32_t cp = char32_t(c & (0x3F >> extra));
        bool ok = extra > 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const size_t j = i + size_t(k);
            ok = j < s.size() && (uint8_t(s[j]) & 0xC0) == 0x80;
            if (ok) cp = (cp << 6) | (uint8_t(s[j]) & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a valid character right behind a
        // stray lead byte is still decoded.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font) : font_(font) {
    if (font_) {
        lineSkip_ = TTF_FontLineSkip(font_);
        fontHeight_ = TTF_FontHeight(font_);
    }
    pixels_.assign(size_t(kWidth) * size_t(height_), 0);
}

// Packs left to right on shelves as tall as their tallest glyph. On a fresh shelf at row 0 a 10 x
// 12 glyph lands at (1, 1) and leaves shelfX_ at 11 and shelfH_ at 13, so the next starts at x 12
// with one empty column between.
bool GlyphAtlas::Reserve(int w, int h, int* x, int* y) {
    if (w + kPad > kWidth) return false;
    if (shelfX_ + w + kPad > kWidth) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    while (shelfY_ + h + kPad > height_) {
        if (height_ * 2 > kMaxHeight) return false;
        // Only the height grows. With the width fixed, every row keeps its offset in pixels_, and
        // glyph positions handed out earlier stay valid.
        height_ *= 2;
        pixels_.resize(size_t(kWidth) * size_t(height_), 0);
        grown_ = true;
    }
    *x = shelfX_ + kPad;
    *y = shelfY_ + kPad;
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h + kPad);
    return true;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t cp) {
    auto [it, added] = glyphs_.try_emplace(cp);
    AtlasGlyph& g = it->second;
    // Failures are cached too: a glyph that could not be rendered or packed keeps w at 0 and is
    // not tried again.
    if (!added || !font_) return g;

    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font_, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance);
    // Set before rendering, so a glyph without a picture still moves the pen.
    g.advance = advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return g;
    SDL_LockSurface(s);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, which puts alpha at byte
    // 3. Rows are pitch bytes apart, which may exceed w * 4.
    auto alpha = [&](int x, int y) { return px[size_t(y) * size_t(s->pitch) + size_t(x) * 4 + 3]; };
    // The glyph's surface spans the whole line height with the pen at -min(0, minx); keep only the ink.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A blank glyph such as a space leaves x1 at -1 and takes no atlas room.
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (!Reserve(w, h, &ax, &ay)) {
            if (!full_) Log::Warning("Glyph atlas at {} px is full; further glyphs are not drawn", fontHeight_);
            full_ = true;
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels_[size_t(ay + y) * size_t(kWidth) + size_t(ax + x)] = alpha(x0 + x, y0 + y);
            g.x = ax;
            g.y = ay;
            g.w = w;
            g.h = h;
            // Ink position relative to the pen: with minx -2 the pen sits at column 2, so ink from
            // column 0 gets offset -2.
            g.offsetX = x0 + std::min(0, minx);
            g.offsetY = y0;
            // The range is half-open, and empty when the end is not past the start. Otherwise it
            // widens to cover both: rows 1-13 and 14-20 become 1-20.
            if (dirtyY1_ <= dirtyY0_) {
                dirtyY0_ = ay;
                dirtyY1_ = ay + h;
            } else {
                dirtyY0_ = std::min(dirtyY0_, ay);
                dirtyY1_ = std::max(dirtyY1_, ay + h);
            }
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

int GlyphAtlas::Kerning(char32_t left, char32_t right) {
    if (!font_) return 0;
    // The order of the pair matters, so left fills the upper 32 bits and right the lower.
    const uint64_t key = (uint64_t(left) << 32) | right;
    auto [it, added] = kerning_.try_emplace(key, 0);
    if (added) it->second = TTF_GetFontKerningSizeGlyphs32(font_, Uint32(left), Uint32(right));
    return it->second;
}

// Hands over the changed rows and resets them, so the caller must upload what it takes. After
// growth that is the whole height, since the texture needs new storage.
bool GlyphAtlas::TakeDirty(int* y0, int* y1, bool* grown) {
    const bool any = grown_ || dirtyY1_ > dirtyY0_;
    *grown = grown_;
    *y0 = grown_ ? 0 : dirtyY0_;
    *y1 = grown_ ? height_ : dirtyY1_;
    grown_ = false;
    dirtyY0_ = dirtyY1_ = 0;
    return any;
}

namespace {

using Text = std::vector<char32_t>;

// Measures a line the way SDL2_ttf sizes it: pen travel or ink, whichever
// reaches further, from the leftmost ink when a glyph hangs before the start.
struct LineMeter {
    GlyphAtlas& atlas;
    bool kerning;
    int pen = 0, minx = 0, maxx = 0;
    char32_t prev = 0;

    void Add(char32_t c) {
        if (prev && kerning) pen += atlas.Kerning(prev, c);
        const AtlasGlyph& g = atlas.Glyph(c);
        if (g.w > 0) {
            minx = std::min(minx, pen + g.offsetX);
            maxx = std::max(maxx, pen + g.offsetX + g.w);
        }
        pen += g.advance;
        maxx = std::max(maxx, pen);
        prev = c;
    }
    // A first glyph with offset -2, ink width 8 and advance 5 gives minx -2, maxx 6 and a width of
    // 8.
    int width() const { return maxx - minx; }
};

int LineWidth(GlyphAtlas& atlas, bool kerning, const Text& text, int* inkStart) {
    LineMeter m{atlas, kerning};
    for (char32_t c : text) m.Add(c);
    // How far right of the line's left edge the pen must start for the leftmost ink to land on it;
    // 0 when nothing hangs out.
    if (inkStart) *inkStart = -m.minx;
    return m.width();
}

// Greedy: as many characters as fit, cut back to the last space when there is
// one; a word alone too wide is cut where it overflows.
void WrapInto(GlyphAtlas& atlas, bool kerning, const Text& line, int wrapWidth, std::vector<Text>& out) {
    size_t begin = 0;
    // Runs once even for an empty line, so blank lines keep their place.
    do {
        LineMeter m{atlas, kerning};
        size_t end = begin;
        while (end < line.size()) {
            m.Add(line[end]);
            // The first character is accepted whatever its width; without that a very narrow
            // wrapWidth would never advance.
            if (m.width() > wrapWidth && end > begin) break;
            ++end;
        }
        // With 10 px characters and a width of 45, "x ab cd" overflows at the space after "ab".
        // The search back finds the space after "x", so the lines are "x", "ab" and "cd".
        size_t next = end;
        if (end < line.size()) {
            // A word fits only with the space after it, as SDL2_ttf breaks.
            size_t space = end - 1;
            while (space > begin && line[space] != ' ') --space;
            if (line[space] == ' ' && space > begin) end = next = space;
        }
        // Spaces around a break are dropped, so they do not shift centred or right-aligned lines.
        size_t trimmed = end;
        while (trimmed > begin && line[trimmed - 1] == ' ') --trimmed;
        out.emplace_back(line.begin() + ptrdiff_t(begin), line.begin() + ptrdiff_t(trimmed));
        while (next < line.size() && line[next] == ' ') ++next;
        begin = next;
    } while (begin < line.size());
}

std::vector<Text> BreakLines(GlyphAtlas& atlas, bool kerning, const Text& text, int wrapWidth) {
    // Starting with one line means the result is never empty, which the height sum in LayoutText
    // relies on. Dropping '\r' makes CRLF a single break.
    std::vector<Text> lines(1);
    for (char32_t c : text) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back().push_back(c);
    }
    if (wrapWidth <= 0) return lines;
    std::vector<Text> out;
    for (const Text& l : lines) WrapInto(atlas, kerning, l, wrapWidth, out);
    return out;
}

}  // namespace

TextLayout LayoutText(GlyphAtlas& atlas, const std::string& utf8, int wrapWidth, TextAlign align, bool kerning) {
    TextLayout layout;
    if (utf8.empty() || !atlas.font()) return layout;
    std::vector<Text> lines = BreakLines(atlas, kerning, Decode(utf8), wrapWidth);
    std::vector<int> widths, starts;
    int widest = 0;
    for (const Text& l : lines) {
        int start = 0;
        widths.push_back(LineWidth(atlas, kerning, l, &start));
        starts.push_back(start);
        widest = std::max(widest, widths.back());
    }
    // Wrapped text spans the full wrap width, so alignment is relative to that box; a single
    // character wider than it stretches the layout.
    layout.width = wrapWidth > 0 ? std::max(wrapWidth, widest) : widest;
    // With a font height of 20 and a line skip of 24, three lines take 20 + 2 * 24 = 68.
    layout.height = atlas.fontHeight() + int(lines.size() - 1) * atlas.lineSkip();
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = starts[i];
        if (align == TextAlign::Center) x += (layout.width - widths[i] + 1) / 2;
        else if (align == TextAlign::Right) x += layout.width - widths[i];
        const int y = int(i) * atlas.lineSkip();
        char32_t prev = 0;
        for (char32_t c : lines[i]) {
            // These steps must match LineMeter::Add, or the measured widths would not fit the
            // placed glyphs.
            if (prev && kerning) x += atlas.Kerning(prev, c);
            const AtlasGlyph& g = atlas.Glyph(c);
            // Atlas positions are in pixels, not fractions, so they survive the atlas growing
            // taller.
            if (g.w > 0) layout.quads.push_back({x + g.offsetX, y + g.offsetY, g.w, g.h, g.x, g.y});
            x += g.advance;
            prev = c;
        }
    }
    return layout;
}

TextImage Compose(const GlyphAtlas& atlas, const TextLayout& layout) {
    TextImage image;
    image.width = layout.width;
    image.height = layout.height;
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    const auto& cov = atlas.coverage();
    for (const GlyphQuad& q : layout.quads)
        for (int y = 0; y < q.h; ++y)
            for (int x = 0; x < q.w; ++x) {
                const int bx = q.x + x, by = q.y + y;
                // Ink reaching outside the measured box is clipped.
                if (bx < 0 || by < 0 || bx >= image.width || by >= image.height) continue;
                uint8_t& a = image.rgba[(size_t(by) * size_t(image.width) + size_t(bx)) * 4 + 3];
                // Where glyphs overlap the stronger coverage wins, so a faint edge does not erase
                // its neighbour.
                a = std::max(a, cov[size_t(q.v + y) * size_t(atlas.width()) + size_t(q.u + x)]);
            }
    return image;
}

}  // namespace k9::platform
