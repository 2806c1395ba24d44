/*
 * Loads font files into memory, opens one SDL_ttf font per pixel size and weight, and turns
 * strings into tightly packed RGBA images. Render and LineHeight get their font from FontAt, which
 * caches it and asks Face for the file's bytes. Open fonts keep reading from those bytes, so the
 * buffers must outlive them.
 */
#include "engine/platform/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace k9::platform {

FontLibrary::FontLibrary(std::string regularFile, std::string boldFile) {
    regular_.relativePath = std::move(regularFile);
    bold_.relativePath = std::move(boldFile);
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("SDL_ttf: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running; the byte buffers are members and
    // outlive this body.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

FontLibrary::FaceFile& FontLibrary::Face(bool bold) {
    FaceFile& f = bold ? bold_ : regular_;
    if (f.tried) return f;
    // Set before loading, so a missing file is looked up and logged only once.
    f.tried = true;
    auto bytes = Assets::LoadBytes(f.relativePath);
    if (!bytes || bytes->empty()) {
        Log::Error("Font {} is missing under {}; text in that face is not drawn", f.relativePath,
                   Assets::Root().string());
        return f;
    }
    f.bytes = std::move(*bytes);
    return f;
}

TTF_Font* FontLibrary::FontAt(int pixelSize, bool bold) {
    // Clamped before the lookup, so sizes 2 and 4 share one cache entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = fonts_.find({pixelSize, bold}); it != fonts_.end()) return it->second;
    FaceFile* face = &Face(bold);
    bool synthetic = false;
    if (bold && !face->ok()) {
        face = &Face(false);
        synthetic = true;
    }
    TTF_Font* font = nullptr;
    if (face->ok()) {
        // Wraps the bytes without copying them. The 1 passed below hands the stream to SDL_ttf,
        // which closes it.
        SDL_RWops* rw = SDL_RWFromConstMem(face->bytes.data(), int(face->bytes.size()));
        font = TTF_OpenFontRW(rw, 1, pixelSize);
        if (!font) {
            Log::Error("Font {} is damaged ({}); text in that face is not drawn", face->relativePath, TTF_GetError());
            face->bytes.clear();
        } else if (synthetic) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
    }
    fonts_[{pixelSize, bold}] = font;  // a failure is remembered too
    return font;
}

TextImage FontLibrary::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    TextImage image;
    TTF_Font* font = FontAt(pixelSize, bold);
    if (!font || text.empty()) return image;
    // The font is shared through the cache and keeps its last alignment, so it is set on each
    // call.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           Uint32(std::max(0, wrapWidth)));
    if (!rendered) return image;
    // On little-endian machines this format stores the bytes as R, G, B, A.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return image;
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    SDL_LockSurface(surface);
    // Copied row by row because the surface's pitch may include padding that the image leaves out.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * size_t(image.width) * 4,
                    static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    size_t(image.width) * 4);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

int FontLibrary::LineHeight(int pixelSize) {
    TTF_Font* font = FontAt(pixelSize, false);
    // Gives 0 when the regular face can't be opened, so callers must not divide by it unchecked.
    return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace k9::platform
