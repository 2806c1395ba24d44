#include "game/ads/config/ad_picture.h"

#include "engine/core/assets.h"

// Kept private to this file so no other user of the decoder clashes with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Orvex {

k9::TexturePtr LoadAdPicture(const std::string& relativePath) {
    auto bytes = k9::Assets::LoadBytes(relativePath);
    if (!bytes) return nullptr;
    int w = 0, h = 0, n = 0;
    unsigned char* px =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()), int(bytes->size()), &w, &h, &n, 4);
    if (!px) return nullptr;
    auto tex = std::make_shared<k9::Texture2D>(w, h, relativePath);
    // The file's first row is the top; the texture's row 0 is the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
            tex->SetPixel(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    stbi_image_free(px);
    tex->Apply();
    return tex;
}

}  // namespace Orvex
