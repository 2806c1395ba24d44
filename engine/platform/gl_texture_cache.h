#pragma once
// GL copies of the game's textures, uploaded on first use and again whenever
// a texture's version changes (after Apply). Copies of textures nobody holds
// any more are deleted.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/texture.h"

namespace k9::platform {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    void Init();
    // The GL name for a texture; the white texture for null.
    unsigned Get(const TexturePtr& texture);
    unsigned white() const { return white_; }
    // Drops copies whose texture is gone.
    void Sweep();
    void Clear();

    int size() const { return int(entries_.size()); }
    int uploadCount() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Texture2D> texture;
        unsigned gl = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
    };
    void Upload(Entry& e, const Texture2D& t);

    std::unordered_map<const Texture2D*, Entry> entries_;
    unsigned white_ = 0;
    int uploads_ = 0;
};

}  // namespace k9::platform
