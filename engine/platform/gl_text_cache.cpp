#include "engine/platform/gl_text_cache.h"

#include <epoxy/gl.h>

#include <fmt/format.h>

namespace k9::platform {

GlTextCache::~GlTextCache() { Clear(); }

const GlText& GlTextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    std::string key = fmt::format("{}|{}|{}|{}|", pixelSize, bold ? 1 : 0, wrapWidth, int(align));
    key += text;
    auto [it, added] = entries_.try_emplace(std::move(key));
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (!added) return e.text;

    TextImage image = fonts_.Render(text, pixelSize, bold, wrapWidth, align);
    ++renders_;
    e.text.width = image.width;
    e.text.height = image.height;
    if (image.width > 0 && image.height > 0) {
        glGenTextures(1, &e.text.texture);
        glBindTexture(GL_TEXTURE_2D, e.text.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return e.text;
}

void GlTextCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.text.texture) glDeleteTextures(1, &it->second.text.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.text.texture) glDeleteTextures(1, &e.text.texture);
    entries_.clear();
}

}  // namespace k9::platform
