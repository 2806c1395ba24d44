/*
 * Turns a renderer's parts into draws placed by the object's world matrix, or draws the single
 * `mesh` with slot 0 when it has none.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_view.h"

namespace k9 {

MeshPart MeshPart::At(MeshKind mesh, const Vec3& position, const Vec3& size, int slot, const Vec3& eulerDegrees) {
    // Applied right to left: `size` stretches along the part's own axes before it is turned and
    // moved.
    Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(QuatFromEuler(eulerDegrees)) *
             glm::scale(Mat4(1.0f), size);
    return {mesh, m, slot};
}

void MeshRenderer::Collect(DrawCollector& out) const {
    Mat4 world = transform().LocalToWorld();
    if (parts.empty()) {
        out.Add(MaterialAt(0), mesh, world);
        return;
    }
    for (const MeshPart& p : parts) out.Add(MaterialAt(p.materialSlot), p.mesh, world * p.local);
}

}  // namespace k9
