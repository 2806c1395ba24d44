#include "kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>

namespace k9::kits {

namespace {
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

float HeadingOf(const GameObject& g) {
    Vec3 f = g.transform.forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

// Liang-Barsky clip of a segment to the square -1..1.
bool ClipToPanel(Vec2& a, Vec2& b) {
    float t0 = 0, t1 = 1;
    Vec2 d = b - a;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x + 1, 1 - a.x, a.y + 1, 1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        float r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    Vec2 na = a + d * t0, nb = a + d * t1;
    a = na;
    b = nb;
    return true;
}
}  // namespace

Vec2 Minimap::ToMap(Vec2 world) const {
    GameObject* p = player.get();
    Vec2 centre = p ? XZ(p->transform.position()) : Vec2(0, 0);
    Vec2 rel = (world - centre) / std::max(worldRadius, 1e-3f);
    if (!p || !rotateWithPlayer) return rel;
    // Turn the world so the player's heading points up the panel.
    float h = HeadingOf(*p) * kDeg2Rad;
    float c = std::cos(h), s = std::sin(h);
    return {rel.x * c - rel.y * s, rel.x * s + rel.y * c};
}

MinimapView Minimap::View() const {
    MinimapView v;
    GameObject* p = player.get();
    v.hasPlayer = p && p->activeInHierarchy();
    if (v.hasPlayer) v.playerHeading = rotateWithPlayer ? 0.0f : HeadingOf(*p);
    float scale = 1.0f / std::max(worldRadius, 1e-3f);
    for (const StreetSegment& s : streets) {
        Vec2 a = ToMap(s.a), b = ToMap(s.b);
        if (ClipToPanel(a, b)) v.streets.push_back({a, b, s.width * scale});
    }
    if (GameObject* d = dog.get(); d && d->activeInHierarchy()) {
        v.dog = ToMap(XZ(d->transform.position()));
        v.dogVisible = std::abs(v.dog.x) <= 1 && std::abs(v.dog.y) <= 1;
    }
    return v;
}

}  // namespace k9::kits
