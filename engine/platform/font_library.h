#pragma once
// The game's two faces, regular and bold, opened with SDL2_ttf from the font
// files shipped under the assets' fonts/ folder: no font search at run time,
// so the same files serve a desktop, a phone and a browser.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace k9::platform {

// White pixels whose alpha is the glyph coverage; rows top first.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

enum class TextAlign { Left, Center, Right };

class FontLibrary {
public:
    // Files relative to the asset root.
    static constexpr const char* kRegularFile = "fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldFile = "fonts/DejaVuSans-Bold.ttf";

    FontLibrary(std::string regularFile = kRegularFile, std::string boldFile = kBoldFile);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at a pixel size, opened on first use; null when its file is
    // missing or damaged (logged once). A missing bold falls back to the
    // regular face emboldened by SDL2_ttf rather than no text.
    TTF_Font* FontAt(int pixelSize, bool bold);
    bool ok() { return Face(false).ok(); }

    // The whole string rasterised by SDL2_ttf in one go, broken at words to fit
    // wrapWidth (0: only at newlines), lines aligned within the block. The atlas
    // draws the same text glyph by glyph; this path stays as its reference.
    TextImage Render(const std::string& text, int pixelSize, bool bold = false, int wrapWidth = 0,
                     TextAlign align = TextAlign::Left);
    int LineHeight(int pixelSize);

private:
    struct FaceFile {
        std::string relativePath;
        std::string bytes;  // the font data SDL2_ttf reads from, kept for its lifetime
        bool tried = false;
        bool ok() const { return !bytes.empty(); }
    };
    FaceFile& Face(bool bold);

    FaceFile regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace k9::platform
