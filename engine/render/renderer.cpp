/*
 * Keeps the material slots and the enabled list that BuildRenderView walks, joined in OnEnable and
 * left in OnDisable or the destructor.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_system.h"

namespace k9 {

void Renderer::SetMaterial(MaterialPtr m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_.front() = std::move(m);
}

MaterialPtr Renderer::MaterialAt(int slot) const {
    if (slot < 0 || size_t(slot) >= materials_.size()) return nullptr;
    return materials_[size_t(slot)];
}

void Renderer::OnEnable() {
    // Called for its side effect: it registers the render system with the current engine.
    RenderSystem::Get();
    enabled_.Add(this, slot_);
}

void Renderer::OnDisable() { enabled_.Remove(slot_); }

Renderer::~Renderer() { enabled_.Remove(slot_); }

}  // namespace k9
