#include "game/frontend/menu_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/core/math.h"
#include "engine/core/threads.h"

namespace game::frontend {

using k9::Color;
using k9::TexturePtr;

namespace {

constexpr int kSize = 64;
constexpr int kArtSize = 128;

// Paints every pixel from a function of a point in -1..1 (y up); a clear result leaves it
// transparent. Each pixel averages 4x4 samples, so the edges stay smooth when the art is
// drawn large.
TexturePtr Paint(const std::string& name, const std::function<Color(float x, float y)>& fn, int size = kArtSize) {
    constexpr int kSub = 4;
    auto tex = std::make_shared<k9::Texture2D>(size, size, name);
    // Rows are painted on every core: the menu waits for its art before its first frame.
    std::vector<Color> pixels(size_t(size) * size_t(size));
    k9::ParallelFor(size, [&](int py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    float x = (float(px) + (float(sx) + 0.5f) / kSub) / float(size) * 2 - 1;
                    float y = (float(py) + (float(sy) + 0.5f) / kSub) / float(size) * 2 - 1;
                    Color c = fn(x, y);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            // Colour weighted by coverage, so a soft edge does not darken towards the clear side.
            pixels[size_t(py) * size_t(size) + size_t(px)] =
                a > 0 ? Color{r / a, g / a, b / a, a / (kSub * kSub)} : Color::Clear();
        }
    });
    tex->SetPixels(0, 0, size, size, pixels);
    tex->Apply();
    return tex;
}

bool InCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}
bool InBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

TexturePtr MakeCoin() {
    return Paint("Coin", [](float x, float y) {
        if (!InCircle(x, y, 0, 0, 0.95f)) return Color::Clear();
        if (!InCircle(x, y, 0, 0, 0.78f)) return Color{0.86f, 0.6f, 0.1f, 1};
        // A raised bar across the face reads as a coin at small sizes.
        if (InBox(x, y, -0.14f, -0.5f, 0.14f, 0.5f)) return Color{0.98f, 0.86f, 0.36f, 1};
        return Color{1, 0.76f, 0.18f, 1};
    });
}

TexturePtr MakeLock() {
    return Paint("Lock", [](float x, float y) {
        const Color metal{0.92f, 0.92f, 0.95f, 1};
        if (InBox(x, y, -0.62f, -0.85f, 0.62f, 0.1f)) {
            if (InCircle(x, y, 0, -0.3f, 0.14f) || InBox(x, y, -0.06f, -0.62f, 0.06f, -0.3f))
                return Color{0.15f, 0.15f, 0.2f, 1};
            return metal;
        }
        const float r = std::sqrt(x * x + (y - 0.1f) * (y - 0.1f));
        if (y >= 0.1f && r >= 0.32f && r <= 0.5f) return metal;
        return Color::Clear();
    });
}

// A police shield: flat shoulders with a dip in the middle, straight sides, a rounded point below.
bool InShield(float x, float y, float scale) {
    x /= scale;
    y /= scale;
    const float top = 0.86f - 0.1f * std::cos(x * 3.14159f / 0.84f * 0.5f);
    if (y > top || y < -0.98f) return false;
    float halfWidth = 0.84f;
    if (y < -0.05f) {
        const float t = (-0.05f - y) / 0.93f;  // 0 at the waist, 1 at the point
        halfWidth = 0.84f * std::sqrt(std::max(0.0f, 1 - t * t));
    }
    return std::fabs(x) <= halfWidth;
}

bool InTriangle(float x, float y, k9::Vec2 a, k9::Vec2 b, k9::Vec2 c) {
    auto side = [](k9::Vec2 p, k9::Vec2 q, k9::Vec2 r) {
        return (p.x - r.x) * (q.y - r.y) - (q.x - r.x) * (p.y - r.y);
    };
    const k9::Vec2 p{x, y};
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// The front of a shepherd dog's head, as the unit's crest: tall ears, a tan face with a dark
// saddle over the brow, a pale muzzle and a black nose.
Color DogHead(float x, float y) {
    const Color dark{0.16f, 0.1f, 0.06f, 1}, tan{0.78f, 0.52f, 0.26f, 1}, pale{0.93f, 0.8f, 0.6f, 1},
        ink{0.05f, 0.04f, 0.04f, 1};
    const float ax = std::fabs(x);
    if (InCircle(ax, y, 0.13f, 0.1f, 0.045f)) return ink;                // eyes
    if (InEllipse(x, y, 0, -0.16f, 0.085f, 0.06f)) return ink;           // nose
    if (InBox(x, y, -0.012f, -0.3f, 0.012f, -0.2f)) return ink;          // mouth line
    if (InEllipse(x, y, 0, -0.2f, 0.2f, 0.16f)) return pale;             // muzzle
    if (InTriangle(ax, y, {0.1f, 0.3f}, {0.36f, 0.2f}, {0.3f, 0.7f})) {  // ears, pink inside
        if (InTriangle(ax, y, {0.16f, 0.32f}, {0.31f, 0.26f}, {0.28f, 0.58f})) return Color{0.86f, 0.55f, 0.5f, 1};
        return dark;
    }
    if (InEllipse(x, y, 0, 0.07f, 0.34f, 0.3f)) return y > 0.17f && ax < 0.22f ? dark : tan;  // head with the saddle
    return Color::Clear();
}

TexturePtr MakeLogo(int size) {
    return Paint(
        "Logo",
        [](float x, float y) {
            const Color gold{0.98f, 0.78f, 0.2f, 1}, goldDark{0.72f, 0.5f, 0.1f, 1}, navy{0.08f, 0.14f, 0.34f, 1};
            if (!InShield(x, y, 1)) return Color::Clear();
            if (!InShield(x, y, 0.9f)) return y > 0 ? gold : goldDark;  // the rim, lit from above
            if (!InShield(x, y, 0.84f)) return navy;
            Color dog = DogHead(x / 1.12f, (y + 0.04f) / 1.12f);
            if (dog.a > 0) return dog;
            // A gold star between the ears, as on a police badge.
            float angle = std::atan2(y - 0.64f, x), r = std::sqrt(x * x + (y - 0.64f) * (y - 0.64f));
            float spike = 0.5f + 0.5f * std::cos(5 * (angle - 1.5708f));
            if (r < 0.05f + 0.07f * spike * spike) return gold;
            return InShield(x, y, 0.8f) ? Color{0.12f, 0.22f, 0.5f, 1} : navy;
        },
        size);
}

TexturePtr MakePromotion(const std::string& art) {
    if (art == "siren")
        return Paint("Promo siren", [](float x, float y) {
            if (InBox(x, y, -0.6f, -0.75f, 0.6f, -0.5f)) return Color{0.2f, 0.2f, 0.25f, 1};
            if (y > -0.5f && InCircle(x, y, 0, -0.5f, 0.6f))
                return x < 0 ? Color{0.95f, 0.15f, 0.15f, 1} : Color{0.15f, 0.4f, 0.95f, 1};
            if (InBox(x, y, -0.9f, -1, 0.9f, 1) && std::fabs(x) > 0.75f && y > -0.2f && y < 0.6f)
                return Color{1, 0.9f, 0.3f, 1};
            return Color{0.1f, 0.13f, 0.25f, 1};
        });
    if (art == "paw")
        return Paint("Promo paw", [](float x, float y) {
            const Color pad{0.35f, 0.2f, 0.1f, 1};
            if (InCircle(x, y, 0, -0.3f, 0.38f)) return pad;
            for (float tx : {-0.55f, -0.2f, 0.2f, 0.55f})
                if (InCircle(x, y, tx, std::fabs(tx) > 0.4f ? 0.2f : 0.42f, 0.17f)) return pad;
            return Color{0.98f, 0.8f, 0.35f, 1};
        });
    if (art == "wheel")
        return Paint("Promo wheel", [](float x, float y) {
            const float r = std::sqrt(x * x + y * y);
            if (r > 0.62f && r < 0.85f) return Color{0.1f, 0.1f, 0.1f, 1};
            if (r < 0.14f) return Color{0.85f, 0.85f, 0.9f, 1};
            if (r < 0.62f &&
                (std::fabs(x) < 0.04f || std::fabs(y) < 0.04f || std::fabs(std::fabs(x) - std::fabs(y)) < 0.05f))
                return Color{0.85f, 0.85f, 0.9f, 1};
            return Color{0.2f, 0.65f, 0.35f, 1};
        });
    return MakeLogo(kArtSize);
}

std::mutex& ArtMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

TexturePtr CoinTexture() {
    std::lock_guard lock(ArtMutex());
    static TexturePtr tex = MakeCoin();
    return tex;
}

TexturePtr GradientTexture(Color top, Color bottom) {
    auto tex = std::make_shared<k9::Texture2D>(4, kSize, "Gradient");
    for (int y = 0; y < kSize; ++y) {
        const float t = float(y) / float(kSize - 1);
        const Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                      bottom.b + (top.b - bottom.b) * t, 1};
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c);
    }
    tex->wrapMode = k9::WrapMode::Clamp;
    tex->Apply();
    return tex;
}

TexturePtr LogoTexture() {
    std::lock_guard lock(ArtMutex());
    static TexturePtr tex = MakeLogo(256);
    return tex;
}

std::vector<uint8_t> LogoIconRgba(int size) {
    TexturePtr tex = MakeLogo(size);
    std::vector<uint8_t> out(size_t(size) * size_t(size) * 4);
    const std::vector<uint8_t>& rows = tex->rgba();
    const size_t row = size_t(size) * 4;
    for (int y = 0; y < size; ++y)  // texture rows run bottom first, icons top first
        std::copy_n(rows.begin() + std::ptrdiff_t(size_t(size - 1 - y) * row), row,
                    out.begin() + std::ptrdiff_t(size_t(y) * row));
    return out;
}

TexturePtr LockTexture() {
    std::lock_guard lock(ArtMutex());
    static TexturePtr tex = MakeLock();
    return tex;
}

TexturePtr PromotionTexture(const std::string& art) {
    std::lock_guard lock(ArtMutex());
    static std::map<std::string, TexturePtr> cache;
    auto& slot = cache[art];
    if (!slot) slot = MakePromotion(art);
    return slot;
}

}  // namespace game::frontend
