#include "engine/render/render_system.h"

#include "engine/render/camera.h"

namespace k9 {

RenderSystem& RenderSystem::Get() {
    static RenderSystem* system = new RenderSystem();  // lives for the process, past any engine
    // AddSystem ignores repeats, and a test's next engine gets it again.
    if (Engine* e = Engine::Current()) e->AddSystem(system);
    return *system;
}

void RenderSystem::Render() {
    IRenderer& r = renderer();
    if (r.WantsView()) BuildRenderView(Camera::main(), Camera::viewportWidth(), Camera::viewportHeight(), view_);
    r.Render(view_);
}

}  // namespace k9
