#pragma once
// What the renderer draws of the UI this frame, in order. Collect it in the
// Render phase; the object pointers are good until the end of that frame.
//
// Canvases come back to front (camera canvases before overlay ones, then by
// sortingOrder, then hierarchy); within a canvas, elements come parents before
// children in sibling order, each painted over the ones before it. Elements
// that would show nothing (empty rectangle, zero alpha, empty fill or text)
// are left out.
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace k9 {

class GameObject;

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    GameObject* object = nullptr;
    Rect screenRect;      // the element's whole rectangle, screen pixels, origin bottom-left
    Rect drawRect;        // the part to paint: an image's fill, else screenRect
    Rect uv{0, 0, 1, 1};  // texture coordinates of drawRect
    Color color;          // the element's colour times its button's state colour
    TexturePtr texture;   // images; null draws a solid colour

    std::string text;  // texts
    float fontPixels = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    // Set when the element is the face of a button, for states the renderer may show beyond the tint.
    bool isButton = false;
    ButtonState buttonState = ButtonState::Normal;
};

struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    float planeDistance = 0;
    Rect viewport;  // the canvas on screen: the whole screen
    float scaleFactor = 1;
    std::vector<UiDrawItem> items;
};

std::vector<UiCanvasDraw> CollectUiDrawList();

}  // namespace k9
