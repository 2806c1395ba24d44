#pragma once
// Rendered strings as GL textures, kept while they are drawn and dropped a
// few seconds after their last use (a typed-out objective makes one per letter).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/platform/font_library.h"

namespace k9::platform {

struct GlText {
    unsigned texture = 0;
    int width = 0;   // pixels
    int height = 0;
};

class GlTextCache {
public:
    explicit GlTextCache(FontLibrary& fonts) : fonts_(fonts) {}
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // Rows of the texture run top first.
    const GlText& Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
    // Ends a frame: strings not drawn for a while are deleted.
    void EndFrame();
    void Clear();

    int size() const { return int(entries_.size()); }
    int renderCount() const { return renders_; }

    static constexpr int kKeepFrames = 180;

private:
    struct Entry {
        GlText text;
        uint64_t lastUsed = 0;
    };
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    int renders_ = 0;
};

}  // namespace k9::platform
