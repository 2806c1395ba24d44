#include "game/frontend/menu_art.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/core/math.h"

namespace game::frontend {

using k9::Color;
using k9::TexturePtr;

namespace {

constexpr int kSize = 64;

// Paints every pixel from a function of its centre in -1..1 (y up); a clear result leaves it transparent.
TexturePtr Paint(const std::string& name, const std::function<Color(float x, float y)>& fn) {
    auto tex = std::make_shared<k9::Texture2D>(kSize, kSize, name);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            float x = (float(px) + 0.5f) / kSize * 2 - 1;
            float y = (float(py) + 0.5f) / kSize * 2 - 1;
            tex->SetPixel(px, py, fn(x, y));
        }
    tex->Apply();
    return tex;
}

bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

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
            if (InCircle(x, y, 0, -0.3f, 0.14f) || InBox(x, y, -0.06f, -0.62f, 0.06f, -0.3f)) return Color{0.15f, 0.15f, 0.2f, 1};
            return metal;
        }
        const float r = std::sqrt(x * x + (y - 0.1f) * (y - 0.1f));
        if (y >= 0.1f && r >= 0.32f && r <= 0.5f) return metal;
        return Color::Clear();
    });
}

TexturePtr MakePromotion(const std::string& art) {
    if (art == "siren")
        return Paint("Promo siren", [](float x, float y) {
            if (InBox(x, y, -0.6f, -0.75f, 0.6f, -0.5f)) return Color{0.2f, 0.2f, 0.25f, 1};
            if (y > -0.5f && InCircle(x, y, 0, -0.5f, 0.6f)) return x < 0 ? Color{0.95f, 0.15f, 0.15f, 1} : Color{0.15f, 0.4f, 0.95f, 1};
            if (InBox(x, y, -0.9f, -1, 0.9f, 1) && std::fabs(x) > 0.75f && y > -0.2f && y < 0.6f) return Color{1, 0.9f, 0.3f, 1};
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
            if (r < 0.62f && (std::fabs(x) < 0.04f || std::fabs(y) < 0.04f || std::fabs(std::fabs(x) - std::fabs(y)) < 0.05f))
                return Color{0.85f, 0.85f, 0.9f, 1};
            return Color{0.2f, 0.65f, 0.35f, 1};
        });
    return Paint("Promo badge", [](float x, float y) {
        if (std::fabs(x) + std::fabs(y) < 0.7f) return Color{1, 0.82f, 0.2f, 1};
        return Color{0.16f, 0.46f, 0.86f, 1};
    });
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
        const Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t, bottom.b + (top.b - bottom.b) * t, 1};
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c);
    }
    tex->wrapMode = k9::WrapMode::Clamp;
    tex->Apply();
    return tex;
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
