#include "engine/platform/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace k9::platform {

std::string FindFontFile(const std::string& family) {
    if (!FcInit()) return {};
    std::string out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Nothing else in the game uses fontconfig; its caches go once the file is known.
    FcFini();
    return out;
}

FontLibrary::FontLibrary(std::string family) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("SDL_ttf: {}", TTF_GetError());
        return;
    }
    path_ = FindFontFile(family);
    if (path_.empty()) Log::Error("No font found for '{}' (install fonts-dejavu-core)", family);
}

FontLibrary::~FontLibrary() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* FontLibrary::FontAt(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = fonts_.find({pixelSize, bold}); it != fonts_.end()) return it->second;
    if (path_.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font) {
        Log::Error("Font {} at {} px: {}", path_, pixelSize, TTF_GetError());
        path_.clear();
        return nullptr;
    }
    // DejaVu's bold face is a separate file fontconfig would have to find; the synthetic style is close enough.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_[{pixelSize, bold}] = font;
    return font;
}

TextImage FontLibrary::Render(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlign align) {
    TextImage image;
    TTF_Font* font = FontAt(pixelSize, bold);
    if (!font || text.empty()) return image;
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(std::max(0, wrapWidth)));
    if (!rendered) return image;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return image;
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * size_t(image.width) * 4,
                    static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    size_t(image.width) * 4);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

void FontLibrary::Measure(const std::string& text, int pixelSize, bool bold, int* width, int* height) {
    int w = 0, h = 0;
    if (TTF_Font* font = FontAt(pixelSize, bold)) {
        if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
        else h = TTF_FontHeight(font);
    }
    if (width) *width = w;
    if (height) *height = h;
}

int FontLibrary::LineHeight(int pixelSize) {
    TTF_Font* font = FontAt(pixelSize, false);
    return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace k9::platform
