/*
 * Converts world positions into map units around the player and lays the panel's images out from
 * them. View gathers a snapshot through ToMap, clipping streets to the panel and dropping the dog,
 * checkpoint and targets that fall outside it. LateUpdate then scales that snapshot to pixels and
 * places the marks. Street and target images are pooled under their layers: they are created when
 * first needed and hidden, not destroyed, when a frame uses fewer.
 */
#include "kits/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

namespace k9::kits {

namespace {
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

// Degrees clockwise from +z as seen from above: facing +z gives 0 and facing +x gives 90.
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
        // The segment runs parallel to this edge, so it can never cross it: it is rejected if it
        // lies outside and left alone otherwise.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        float r = q[i] / p[i];
        // A negative p means the segment is entering through this edge, a positive one that it is
        // leaving. From (-2,0) to (0,0), the left edge gives -1 / -2 = 0.5, so the kept part
        // starts at (-1,0).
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
    // With radius 60 and heading 90, a point 30 units along +x is (0.5, 0) before the turn and (0,
    // 0.5) after it, straight ahead on the panel.
    float c = std::cos(h), s = std::sin(h);
    return {rel.x * c - rel.y * s, rel.x * s + rel.y * c};
}

MinimapView Minimap::View() const {
    MinimapView v;
    GameObject* p = player.get();
    // The map is centred on the player, so the view's player position stays at (0, 0). An inactive
    // player still centres the map but gets no mark.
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
    if (GameObject* c = checkpoint.get(); c && c->activeInHierarchy()) {
        v.checkpoint = ToMap(XZ(c->transform.position()));
        v.checkpointVisible = std::abs(v.checkpoint.x) <= 1 && std::abs(v.checkpoint.y) <= 1;
    }
    for (const Ref<GameObject>& t : targets)
        if (GameObject* g = t.get(); g && g->activeInHierarchy()) {
            Vec2 m = ToMap(XZ(g->transform.position()));
            if (std::abs(m.x) <= 1 && std::abs(m.y) <= 1) v.targets.push_back(m);
        }
    return v;
}

namespace {

void Place(GameObject* go, Vec2 centre, Vec2 size) {
    if (!go) return;
    go->SetActive(true);
    if (auto* rt = go->GetComponent<RectTransform>()) rt->SetAnchored({0.5f, 0.5f}, size, centre);
}

void Conceal(GameObject* go) {
    if (go && go->activeSelf()) go->SetActive(false);
}

// The i-th image under layer, made on first use.
GameObject* Slot(GameObject* layer, int i, const char* name, Color color) {
    // Callers must ask for indices in order from 0, because a call adds at most one child at the
    // end of the layer.
    if (i < layer->childCount()) return layer->GetChild(i);
    GameObject* go = layer->CreateChild(name);
    go->AddComponent<RectTransform>();
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    return go;
}

}  // namespace

void Minimap::LateUpdate() {
    const MinimapView v = View();
    const float half = panelPixels * 0.5f;
    int used = 0;
    if (GameObject* layer = streetLayer.get()) {
        // Rectangles only stand for streets on a north-up map.
        if (!rotateWithPlayer)
            for (const MinimapView::Line& line : v.streets) {
                Vec2 lo = glm::min(line.a, line.b), hi = glm::max(line.a, line.b);
                const float w = line.width * 0.5f;
                // The clipped line has no thickness, so the street's width is added across its
                // longer side. With radius 60 and panelPixels 210, a width of 8 is 0.133 map
                // units, or 14 pixels.
                if (hi.x - lo.x < hi.y - lo.y) lo.x -= w, hi.x += w;
                else lo.y -= w, hi.y += w;
                // Adding the width can push a street near the border outside the panel, so the
                // rectangle is cut back to it.
                lo = glm::clamp(lo, Vec2(-1), Vec2(1));
                hi = glm::clamp(hi, Vec2(-1), Vec2(1));
                if (hi.x <= lo.x || hi.y <= lo.y) continue;
                Place(Slot(layer, used++, "Street", streetColor), (lo + hi) * 0.5f * half, (hi - lo) * half);
            }
        // Images left over from a frame that showed more streets would otherwise stay on screen.
        for (int i = used; i < layer->childCount(); ++i) Conceal(layer->GetChild(i));
    }
    if (v.hasPlayer) {
        Place(playerMark.get(), v.player * half, {12, 12});
        // The dot sits 11 pixels from the player's mark: a heading of 0 puts it straight above and
        // 90 puts it to the right.
        const float h = v.playerHeading * kDeg2Rad;
        Place(headingMark.get(), v.player * half + Vec2(std::sin(h), std::cos(h)) * 11.0f, {6, 6});
    } else {
        Conceal(playerMark.get());
        Conceal(headingMark.get());
    }
    if (v.dogVisible) Place(dogMark.get(), v.dog * half, {10, 10});
    else Conceal(dogMark.get());
    if (v.checkpointVisible) Place(checkpointMark.get(), v.checkpoint * half, {14, 14});
    else Conceal(checkpointMark.get());
    used = 0;
    if (GameObject* layer = targetLayer.get()) {
        for (Vec2 t : v.targets) Place(Slot(layer, used++, "Target", targetColor), t * half, {9, 9});
        for (int i = used; i < layer->childCount(); ++i) Conceal(layer->GetChild(i));
    }
}

}  // namespace k9::kits
