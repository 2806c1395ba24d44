// Draws the desktop icons from the game's logo: one PNG per size, laid out as
// the XDG icon theme wants them (OUT/NxN/apps/k9patrol.png).
//   k9_make_icons OUT SIZE...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/png_writer.h"
#include "game/frontend/menu_art.h"

namespace {

// Bilinear sample at texture coordinates in pixels (y up), edges clamped.
k9::Color Sample(const k9::Texture2D& t, float x, float y) {
    x = std::clamp(x - 0.5f, 0.0f, float(t.width() - 1));
    y = std::clamp(y - 0.5f, 0.0f, float(t.height() - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, t.width() - 1), y1 = std::min(y0 + 1, t.height() - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    auto mix = [](const k9::Color& a, const k9::Color& b, float f) {
        return k9::Color{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
    };
    return mix(mix(t.GetPixel(x0, y0), t.GetPixel(x1, y0), fx), mix(t.GetPixel(x0, y1), t.GetPixel(x1, y1), fx), fy);
}

// Each icon pixel averages 4x4 samples over its footprint, weighted by alpha,
// so small sizes stay smooth and large ones have no steps.
std::vector<uint8_t> Resample(const k9::Texture2D& t, int size) {
    constexpr int kSub = 4;
    std::vector<uint8_t> out(size_t(size) * size_t(size) * 4);
    const float sx = float(t.width()) / float(size), sy = float(t.height()) / float(size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    // PNG rows run top down, texture rows bottom up.
                    const float u = (float(px) + (float(i) + 0.5f) / kSub) * sx;
                    const float v = (float(size - 1 - py) + (float(j) + 0.5f) / kSub) * sy;
                    const k9::Color c = Sample(t, u, v);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            auto byte = [](float f) { return uint8_t(std::clamp(f * 255.0f + 0.5f, 0.0f, 255.0f)); };
            uint8_t* p = &out[(size_t(py) * size_t(size) + size_t(px)) * 4];
            p[0] = byte(a > 0 ? r / a : 0);
            p[1] = byte(a > 0 ? g / a : 0);
            p[2] = byte(a > 0 ? b / a : 0);
            p[3] = byte(a / (kSub * kSub));
        }
    return out;
}

// One icon, `size` square, RGBA rows top first: the logo the splash shows.
std::vector<uint8_t> IconRgba(int size) { return Resample(*game::frontend::PromotionTexture("badge"), size); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: k9_make_icons OUT SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "k9_make_icons: bad size '%s'\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = out / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!k9::platform::WritePng((dir / "k9patrol.png").string(), size, size, IconRgba(size))) return 1;
    }
    return 0;
}
