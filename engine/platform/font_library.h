#pragma once
// Text rasterised with SDL2_ttf from a font that fontconfig finds (DejaVu
// Sans by default), so no font path is hard-coded.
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

// Path of the best match for a family, or empty when fontconfig has none.
std::string FindFontFile(const std::string& family);

class FontLibrary {
public:
    explicit FontLibrary(std::string family = "DejaVu Sans");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // UTF-8 text at a pixel size, broken at words to fit wrapWidth (0: only at
    // newlines), lines aligned within the block. Empty image for empty text or no font.
    TextImage Render(const std::string& text, int pixelSize, bool bold = false, int wrapWidth = 0,
                     TextAlign align = TextAlign::Left);
    // Width and height of the text as one line.
    void Measure(const std::string& text, int pixelSize, bool bold, int* width, int* height);
    int LineHeight(int pixelSize);

private:
    TTF_Font* FontAt(int pixelSize, bool bold);

    std::string path_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace k9::platform
