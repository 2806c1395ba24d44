/*
 * Keeps an image as four bytes per pixel, turning float colours into bytes on writing and back on
 * reading. The block and fill calls go through the single-pixel ones, so those decide what happens
 * outside the image: a read takes the nearest edge pixel, a write is dropped. Writing leaves the
 * version alone, so a batch of writes ends with Apply.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace k9 {

// Clamps before scaling, so 1.7 stores 255, and rounds to nearest: 0.5 gives 127.5, stored as 128.
static uint8_t ToByte(float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); }

// A side below 1 becomes 1, so GetPixel has a pixel to clamp to. The buffer starts as opaque
// white.
Texture2D::Texture2D(int width, int height, std::string name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      name_(std::move(name)),
      rgba_(size_t(width_) * size_t(height_) * 4, 255) {}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    std::vector<Color> out;
    out.reserve(size_t(std::max(0, w)) * size_t(std::max(0, h)));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(GetPixel(x + i, y + j));
    return out;
}

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& pixels) {
    // A list that is too short writes nothing, not part of the block; extra entries are ignored.
    if (pixels.size() < size_t(std::max(0, w)) * size_t(std::max(0, h))) return;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) SetPixel(x + i, y + j, pixels[size_t(j) * size_t(w) + size_t(i)]);
}

void Texture2D::Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

std::shared_ptr<Texture2D> Texture2D::Solid(const Color& c, std::string name) {
    auto t = std::make_shared<Texture2D>(4, 4, std::move(name));
    t->Fill(c);
    t->Apply();
    return t;
}

}  // namespace k9
