/*
 * Keeps a list of enabled canvases and converts between screen pixels and canvas units. Canvases
 * enter the list in OnEnable and leave it in OnDisable or on destruction; InDrawOrder filters and
 * sorts it afresh at each call. The conversions read the current screen size and use one uniform
 * scale, with no offset because both spaces start at the bottom-left.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/screen.h"

namespace k9 {

namespace {

// Canvases between OnEnable and OnDisable; a handful at a time.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Unregister(Canvas* c) { std::erase(Registry(), c); }

// Place in the hierarchy as a path of sibling indices, led by the scene's rank.
std::vector<int> HierarchyKey(const GameObject* go) {
    // Gathered from the object up to its root, then reversed so keys compare from the scene down.
    // Sibling index 0 under a root with index 2 gives {0, 2, 0}, or {1, 2, 0} in the persistent
    // scene, which therefore sorts last.
    std::vector<int> key;
    for (const GameObject* g = go; g; g = g->parent()) key.push_back(g->GetSiblingIndex());
    int sceneRank = 0;
    if (Engine* e = Engine::Current(); e && go->scene() == &e->persistentScene()) sceneRank = 1;
    key.push_back(sceneRank);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

// Erasing twice does no harm, so this holds whether or not OnDisable ran first; a pointer left
// behind would dangle.
Canvas::~Canvas() { Unregister(this); }

void Canvas::OnEnable() {
    auto& r = Registry();
    // A second entry would make InDrawOrder return the canvas twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() { Unregister(this); }

float Canvas::ScaleFor(Vec2 reference, Vec2 screen) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    // The smaller ratio keeps the whole reference area on screen: 1280x720 on 1920x1200 gives
    // min(1.5, 1.667) = 1.5, and AreaFor then returns 1280x800.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

Vec2 Canvas::AreaFor(Vec2 reference, Vec2 screen) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return reference;
    return screen / ScaleFor(reference, screen);
}

static Vec2 ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }

float Canvas::scaleFactor() const { return ScaleFor(referenceResolution, ScreenSize()); }
Rect Canvas::viewport() const { return {0, 0, ScreenSize().x, ScreenSize().y}; }
Rect Canvas::rect() const {
    Vec2 area = AreaFor(referenceResolution, ScreenSize());
    return {0, 0, area.x, area.y};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

Rect Canvas::CanvasToScreen(const Rect& canvas) const {
    float s = scaleFactor();
    Vec2 min = CanvasToScreen(canvas.min());
    return {min.x, min.y, canvas.width * s, canvas.height * s};
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) entries.push_back({c, HierarchyKey(c->gameObject())});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        bool aOverlay = a.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        bool bOverlay = b.canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        // When just one of the two is an overlay, the other goes first, whatever their sorting
        // orders.
        if (aOverlay != bOverlay) return bOverlay;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

}  // namespace k9
