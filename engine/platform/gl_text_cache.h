#pragma once
// Text drawn from glyph atlases: one GL texture per face and pixel size, with
// only newly packed rows uploaded. Laid-out strings are kept while they are
// drawn and dropped a few seconds after their last use, so a repeated string
// costs one lookup and a typed-out objective one layout per letter.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/font_library.h"
#include "engine/platform/glyph_atlas.h"

namespace k9::platform {

struct GlText {
    unsigned texture = 0;  // the atlas
    int atlasWidth = 0, atlasHeight = 0;
    const TextLayout* layout = nullptr;
    int width() const { return layout ? layout->width : 0; }
    int height() const { return layout ? layout->height : 0; }
};

struct GlTextStats {
    int layouts = 0;  // strings laid out (each new string once)
    int uploads = 0;  // texture uploads of atlas rows
    int64_t uploadBytes = 0;
};

class GlTextCache {
public:
    explicit GlTextCache(FontLibrary& fonts) : fonts_(fonts) {}
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // Needs the GL context; the atlas texture is current after the call.
    GlText Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
    // Ends a frame: strings not drawn for a while are forgotten.
    void EndFrame();
    void Clear();
    // Called before an atlas texture is reallocated taller, so quads batched
    // with the old size are drawn first.
    void SetBeforeRealloc(std::function<void()> hook) { beforeRealloc_ = std::move(hook); }

    int size() const { return int(entries_.size()); }
    const GlTextStats& stats() const { return stats_; }
    // Every atlas: how many, their glyphs and their pixels.
    int atlasCount() const { return int(atlases_.size()); }
    int glyphCount() const;
    int64_t atlasPixels() const;

    static constexpr int kKeepFrames = 180;

private:
    struct Atlas {
        std::unique_ptr<GlyphAtlas> glyphs;
        unsigned texture = 0;
        int uploadedHeight = 0;
    };
    struct Entry {
        TextLayout layout;
        Atlas* atlas = nullptr;
        uint64_t lastUsed = 0;
    };
    Atlas* AtlasFor(int pixelSize, bool bold);
    void Upload(Atlas& a);

    FontLibrary& fonts_;
    std::map<std::pair<int, bool>, Atlas> atlases_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    GlTextStats stats_;
    std::function<void()> beforeRealloc_;
};

}  // namespace k9::platform
