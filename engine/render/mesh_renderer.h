#pragma once
// Draws one procedural mesh, or a few of them as parts of one model (a bike
// frame, a bus), each part with its own material slot.
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace k9 {

struct MeshPart {
    MeshKind mesh = MeshKind::Box;
    Mat4 local{1.0f};  // relative to the object
    int materialSlot = 0;

    static MeshPart At(MeshKind mesh, const Vec3& position, const Vec3& size, int slot = 0,
                       const Vec3& eulerDegrees = Vec3(0));
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshKind kind, MaterialPtr m = nullptr) : mesh(kind) {
        if (m) SetMaterial(std::move(m));
    }

    MeshKind mesh = MeshKind::Box;
    // When not empty, these are drawn instead of `mesh`.
    std::vector<MeshPart> parts;

    void Collect(DrawCollector& out) const override;
};

}  // namespace k9
