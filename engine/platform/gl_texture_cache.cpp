/*
 * Maps each live Texture2D, by address, to a GL texture holding its pixels. A lookup uploads when
 * the entry is new or the version differs, and otherwise returns the stored name. Entries hold
 * only weak references, so the cache keeps no texture alive, and the sweep frees the GL copies of
 * those that have died. All but the counters needs the GL context current.
 */
#include "engine/platform/gl_texture_cache.h"

#include "engine/platform/gl.h"

namespace k9::platform {

GlTextureCache::~GlTextureCache() { Clear(); }

void GlTextureCache::Init() {
    // Repeated calls keep the existing white texture. Before the first one, a null or empty
    // texture yields name 0.
    if (white_) return;
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlTextureCache::Upload(Entry& e, const Texture2D& t) {
    if (!e.gl) glGenTextures(1, &e.gl);
    glBindTexture(GL_TEXTURE_2D, e.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of a Texture2D is its bottom row, as GL expects.
    if (e.width == t.width() && e.height == t.height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.rgba().data());
    else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba().data());
    // The smaller levels derive from level 0, so they are rebuilt after either kind of upload;
    // trilinear minifying would otherwise sample stale ones.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    e.width = t.width();
    e.height = t.height();
    e.version = t.version();
    ++uploads_;
}

unsigned GlTextureCache::Get(const TexturePtr& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    auto [it, added] = entries_.try_emplace(texture.get());
    Entry& e = it->second;
    // Same address, different texture: the old one died and its memory was reused.
    if (!added && e.texture.lock() != texture) {
        e.version = 0;
        // No texture that gets this far has a zero size, so the next upload reallocates the
        // storage under the same GL name.
        e.width = e.height = 0;
    }
    e.texture = texture;
    if (e.version != texture->version() || !e.gl) Upload(e, *texture);
    return e.gl;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.gl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.gl) glDeleteTextures(1, &e.gl);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    // Zeroed so that Init can create it again.
    white_ = 0;
}

}  // namespace k9::platform
