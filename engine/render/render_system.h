#pragma once
// Draws the frame: at the end of every frame it builds the main camera's view
// and hands it to the renderer. The platform plugs its GPU renderer in here.
#include "engine/core/engine.h"
#include "engine/render/i_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_view.h"

namespace k9 {

class RenderSystem : public EngineSystem {
public:
    // The one render system, registered with the running engine on first use.
    static RenderSystem& Get();

    // Null goes back to the built-in NullRenderer.
    void SetRenderer(IRenderer* renderer) { renderer_ = renderer; }
    IRenderer& renderer() { return renderer_ ? *renderer_ : null_; }
    NullRenderer& nullRenderer() { return null_; }
    int DrawCallsLastFrame() { return renderer().DrawCallsLastFrame(); }

    void Render() override;
    // The view handed over last frame.
    const RenderView& lastView() const { return view_; }

private:
    RenderSystem() = default;
    IRenderer* renderer_ = nullptr;
    NullRenderer null_;
    RenderView view_;
};

}  // namespace k9
