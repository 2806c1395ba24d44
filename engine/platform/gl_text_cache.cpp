/*
 * Turns strings into glyph quads over GL atlas textures. A string is laid out only when its key is
 * new, which packs any new glyphs into the CPU-side atlas of that size and weight; changed rows
 * then go to the texture before the result is returned. Entries point into the atlas map, whose
 * nodes do not move. Lookups and clearing need the GL context current.
 */
#include "engine/platform/gl_text_cache.h"

#include "engine/platform/gl.h"

#include <fmt/format.h>

namespace k9::platform {

GlTextCache::~GlTextCache() { Clear(); }

GlTextCache::Atlas* GlTextCache::AtlasFor(int pixelSize, bool bold) {
    auto [it, added] = atlases_.try_emplace({pixelSize, bold});
    Atlas& a = it->second;
    if (added) a.glyphs = std::make_unique<GlyphAtlas>(fonts_.FontAt(pixelSize, bold));
    // An atlas without a font stays in the map, so the font is not asked for again; its strings
    // get a null atlas and an empty result.
    return a.glyphs->font() ? &a : nullptr;
}

void GlTextCache::Upload(Atlas& a) {
    int y0 = 0, y1 = 0;
    bool grown = false;
    if (!a.glyphs->TakeDirty(&y0, &y1, &grown)) return;
    const int w = a.glyphs->width(), h = a.glyphs->height();
    if (!a.texture) {
        glGenTextures(1, &a.texture);
        glBindTexture(GL_TEXTURE_2D, a.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // One byte of coverage; the UI shader reads it from .r (WebGL 2 has no swizzle).
    } else {
        glBindTexture(GL_TEXTURE_2D, a.texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* pixels = a.glyphs->coverage().data();
    if (grown || a.uploadedHeight != h) {
        // The hook may bind other textures, hence the bind after it. The first upload skips it, as
        // no quad can use this texture yet.
        if (a.uploadedHeight > 0 && beforeRealloc_) beforeRealloc_();
        glBindTexture(GL_TEXTURE_2D, a.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        a.uploadedHeight = h;
        stats_.uploadBytes += int64_t(w) * h;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, w, y1 - y0, GL_RED, GL_UNSIGNED_BYTE, pixels + size_t(y0) * size_t(w));
        stats_.uploadBytes += int64_t(w) * (y1 - y0);
    }
    ++stats_.uploads;
}

GlText GlTextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    // The text goes last: the four numbers hold no '|', so a '|' in the text cannot make two keys
    // equal.
    std::string key = fmt::format("{}|{}|{}|{}|", pixelSize, bold ? 1 : 0, wrapWidth, int(align));
    key += text;
    auto [it, added] = entries_.try_emplace(std::move(key));
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (added) {
        e.atlas = AtlasFor(pixelSize, bold);
        if (e.atlas) e.layout = LayoutText(*e.atlas->glyphs, text, wrapWidth, align);
        ++stats_.layouts;
    }
    GlText out;
    if (!e.atlas || e.layout.quads.empty()) return out;
    Upload(*e.atlas);
    out.texture = e.atlas->texture;
    out.atlasWidth = e.atlas->glyphs->width();
    out.atlasHeight = e.atlas->glyphs->height();
    out.layout = &e.layout;
    return out;
}

void GlTextCache::EndFrame() {
    ++frame_;
    // Sweeps every 30th frame only. A string last used in frame 100 survives the sweep at 270 (170
    // frames) and goes at 300 (200, over 180).
    if (frame_ % 30 != 0) return;
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

void GlTextCache::Clear() {
    // Entries go first, as they point into the atlases.
    entries_.clear();
    for (auto& [key, a] : atlases_)
        if (a.texture) glDeleteTextures(1, &a.texture);
    atlases_.clear();
}

int GlTextCache::glyphCount() const {
    int n = 0;
    for (const auto& [key, a] : atlases_) n += a.glyphs->glyphCount();
    return n;
}

int64_t GlTextCache::atlasPixels() const {
    int64_t n = 0;
    for (const auto& [key, a] : atlases_) n += int64_t(a.glyphs->width()) * a.glyphs->height();
    return n;
}

}  // namespace k9::platform
