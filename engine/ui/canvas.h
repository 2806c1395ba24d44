#pragma once
// The root of a piece of UI. Its area covers the whole screen, in canvas units
// (origin bottom-left): the reference resolution is scaled by the smaller of the
// width and height ratios, and the area then grows along the other axis to the
// screen's edges. So elements keep their size in canvas units on every screen
// shape, and what is anchored to an edge or corner stays at that edge.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace k9 {

enum class RenderMode {
    ScreenSpaceOverlay,  // drawn over the scene
    ScreenSpaceCamera,   // drawn behind the scene's geometry, at planeDistance from the camera
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws later and takes pointers first
    Vec2 referenceResolution{1280, 720};
    float planeDistance = 100;

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    // Where the canvas lies on screen, in pixels: the whole screen.
    Rect viewport() const;
    // The canvas area in canvas units: at least the reference resolution, with the
    // screen's aspect.
    Rect rect() const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Rect CanvasToScreen(const Rect& canvas) const;

    static float ScaleFor(Vec2 reference, Vec2 screen);
    static Vec2 AreaFor(Vec2 reference, Vec2 screen);

    // A canvas inside another canvas is laid out and drawn as part of the outer one.
    bool isRootCanvas() const;
    // Enabled root canvases on active objects, back to front: camera canvases before
    // overlay ones, then by sortingOrder, then by place in the hierarchy.
    static std::vector<Canvas*> InDrawOrder();
};

}  // namespace k9
