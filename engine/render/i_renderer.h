#pragma once
// What the GPU renderer does for the engine. Once a frame the render system
// hands it the view of the main camera; the renderer clears, draws the batches
// with the light, then draws the UI canvases over the world.
#include "engine/render/render_view.h"

namespace k9 {

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render(const RenderView& view) = 0;
    // Draw calls the last Render issued (world and UI together).
    virtual int DrawCallsLastFrame() const = 0;
    // False lets a renderer that draws nothing skip the scene walk.
    virtual bool WantsView() const { return true; }
};

}  // namespace k9
