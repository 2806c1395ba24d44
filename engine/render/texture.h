#pragma once
// A readable 2D texture: RGBA pixels on the CPU, uploaded by the renderer when
// its version changes (after Apply).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace k9 {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture2D {
public:
    Texture2D(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }

    // Pixel (0,0) is the bottom-left corner, as in texture coordinates.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    std::vector<Color> GetPixels(int x, int y, int w, int h) const;
    void SetPixels(int x, int y, int w, int h, const std::vector<Color>& pixels);
    void Fill(const Color& c);
    // Marks the pixels changed so the renderer uploads them again.
    void Apply() { ++version_; }

    uint64_t version() const { return version_; }
    // How the renderer samples it; Repeat lets a material's texture scale tile it.
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    static std::shared_ptr<Texture2D> Solid(const Color& c, std::string name = {});

private:
    int width_;
    int height_;
    std::string name_;
    std::vector<uint8_t> rgba_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace k9
