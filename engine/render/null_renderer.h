#pragma once
// The renderer without a GPU: counts what it would have drawn, one draw call
// per batch.
#include "engine/render/i_renderer.h"

namespace k9 {

class NullRenderer : public IRenderer {
public:
    void Render(const RenderView& view) override {
        ++frames_;
        drawCalls_ = int(view.batches.size());
        instances_ = view.instanceCount;
    }
    int DrawCallsLastFrame() const override { return drawCalls_; }
    bool WantsView() const override { return collect; }

    int framesRendered() const { return frames_; }
    int instancesLastFrame() const { return instances_; }
    // The headless game can switch the walk off when nobody looks at the frames.
    bool collect = true;

private:
    int frames_ = 0;
    int drawCalls_ = 0;
    int instances_ = 0;
};

}  // namespace k9
