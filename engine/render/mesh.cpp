/*
 * Builds the procedural meshes and caches one of each kind. GenerateMesh picks a shape function,
 * which appends vertices and triangles through Builder; Finish then measures the result. Triangles
 * wind counter-clockwise seen from outside, and shapes are centred on the origin with a radius or
 * half width of 0.5. ProceduralMesh fills the whole cache on first use and afterwards only reads
 * it.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace k9 {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData& m;
    // The three arrays grow together, so the returned index fits all of them.
    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    // a-b-c-d counter-clockwise seen from the front.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// One flat face of `cells` x `cells` quads; u x v points along n.
void Face(Builder& b, const Vec3& n, const Vec3& v, int cells, float uvScale) {
    // With n = +z and v = +y, u is +x, which makes the quads below wind counter-clockwise from the
    // front.
    Vec3 u = glm::cross(v, n);
    Vec3 centre = n * 0.5f;
    uint32_t first = uint32_t(b.m.positions.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float s = float(i) / float(cells), t = float(j) / float(cells);
            b.Vertex(centre + u * (s - 0.5f) + v * (t - 0.5f), n, Vec2(s, t) * uvScale);
        }
    // There is one more vertex than cells along each side: 10 cells take 11 x 11 = 121 vertices.
    uint32_t row = uint32_t(cells + 1);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            uint32_t a = first + uint32_t(j) * row + uint32_t(i);
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
}

// Rings from the top pole down; `lift` moves the upper half up and the lower half
// down, which turns the sphere into a capsule with a straight band between.
void Round(Builder& b, int segments, int rings, float lift) {
    uint32_t first = uint32_t(b.m.positions.size());
    int ringRows = 0;
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * float(i) / float(rings);
        // The equator is found only when rings is even, so capsule callers must pass an even
        // count. With 6 rings, i = 3 is emitted at y = 0.5 and again at y = -0.5, making 8 rows.
        int copies = (lift > 0 && i * 2 == rings) ? 2 : 1;  // the equator once per half
        for (int c = 0; c < copies; ++c) {
            bool upper = (i * 2 < rings) || (i * 2 == rings && c == 0);
            float y = 0.5f * std::cos(theta) + (upper ? lift : -lift);
            float vCoord = 1.0f - float(i) / float(rings);
            // The last vertex repeats the first position with u = 1, so the texture closes around
            // the shape instead of running backwards over the final segment.
            for (int j = 0; j <= segments; ++j) {
                float phi = 2 * kPi * float(j) / float(segments);
                // The normal is that of the plain sphere whatever the lift, so both equator rows
                // point straight out and the band is shaded as a cylinder.
                Vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
                b.Vertex(Vec3(n.x * 0.5f, y, n.z * 0.5f), n, Vec2(float(j) / float(segments), vCoord));
            }
            ++ringRows;
        }
    }
    uint32_t row = uint32_t(segments + 1);
    for (int r = 0; r + 1 < ringRows; ++r)
        for (int j = 0; j < segments; ++j) {
            uint32_t a = first + uint32_t(r) * row + uint32_t(j);
            uint32_t below = a + row;
            // All vertices of a pole row lie on one spot, so half of each quad there would have no
            // area and is left out.
            if (r == 0) b.Tri(a, below, below + 1);  // around the top pole
            else if (r + 2 == ringRows) b.Tri(a, below, a + 1);
            else b.Quad(a, below, below + 1, a + 1);
        }
}

// Height 1 and radius 0.5. The side stores top and bottom vertices in pairs, so pair j starts at
// first + 2j. The caps have their own rim vertices because their normals point up or down; sharing
// them would round off the edge's shading. With 8 segments that is 18 side and 20 cap vertices.
void Cylinder(Builder& b, int segments) {
    uint32_t first = uint32_t(b.m.positions.size());
    for (int j = 0; j <= segments; ++j) {
        float phi = 2 * kPi * float(j) / float(segments);
        Vec3 n(std::sin(phi), 0, std::cos(phi));
        float u = float(j) / float(segments);
        b.Vertex(Vec3(n.x * 0.5f, 0.5f, n.z * 0.5f), n, Vec2(u, 1));
        b.Vertex(Vec3(n.x * 0.5f, -0.5f, n.z * 0.5f), n, Vec2(u, 0));
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t top = first + uint32_t(j) * 2, bottom = top + 1;
        b.Quad(top, bottom, bottom + 2, top + 2);
    }
    for (float side : {1.0f, -1.0f}) {
        Vec3 n(0, side, 0);
        uint32_t centre = b.Vertex(Vec3(0, 0.5f * side, 0), n, Vec2(0.5f, 0.5f));
        uint32_t ring = uint32_t(b.m.positions.size());
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * float(j) / float(segments);
            float x = std::sin(phi) * 0.5f, z = std::cos(phi) * 0.5f;
            b.Vertex(Vec3(x, 0.5f * side, z), n, Vec2(0.5f + x, 0.5f + z));
        }
        for (int j = 0; j < segments; ++j) {
            uint32_t a = ring + uint32_t(j);
            // The rim runs from +z towards +x, which is counter-clockwise seen from above; the
            // bottom cap swaps two corners to face down.
            if (side > 0) b.Tri(centre, a, a + 1);
            else b.Tri(centre, a + 1, a);
        }
    }
}

void Finish(MeshData& m) {
    // Without vertices, front() would be undefined.
    if (m.positions.empty()) return;
    m.boundsMin = m.boundsMax = m.positions.front();
    for (const Vec3& p : m.positions) {
        m.boundsMin = glm::min(m.boundsMin, p);
        m.boundsMax = glm::max(m.boundsMax, p);
        // The radius is measured from the origin, so it holds under any rotation about it: 0.866
        // for the box, the distance to a corner.
        m.boundingRadius = std::max(m.boundingRadius, glm::length(p));
    }
}

}  // namespace

MeshData GenerateMesh(MeshKind kind, int detail) {
    // Three segments are the fewest that enclose a volume.
    detail = std::clamp(detail, 3, 256);
    MeshData m;
    Builder b{m};
    switch (kind) {
        case MeshKind::Box: {
            const Vec3 up(0, 1, 0);
            Face(b, Vec3(1, 0, 0), up, 1, 1);
            Face(b, Vec3(-1, 0, 0), up, 1, 1);
            Face(b, Vec3(0, 0, 1), up, 1, 1);
            Face(b, Vec3(0, 0, -1), up, 1, 1);
            // The horizontal faces need another v, since up is parallel to their normal and the
            // cross product would be zero.
            Face(b, Vec3(0, 1, 0), Vec3(0, 0, -1), 1, 1);
            Face(b, Vec3(0, -1, 0), Vec3(0, 0, 1), 1, 1);
            break;
        }
        case MeshKind::Cylinder: Cylinder(b, detail); break;
        // Dividing and multiplying by 2 rounds down to an even ring count, as the doubled equator
        // requires: 15 gives 14.
        case MeshKind::Capsule: Round(b, detail, std::max(4, detail / 2 * 2), 0.5f); break;
        case MeshKind::Sphere: Round(b, detail, std::max(3, detail / 2), 0.0f); break;
        case MeshKind::Plane: Face(b, Vec3(0, 1, 0), Vec3(0, 0, -1), 1, 1); break;
        case MeshKind::Grid: {
            int cells = std::min(detail, 10);
            // The texture coordinates run from 0 to the cell count, one unit per cell.
            Face(b, Vec3(0, 1, 0), Vec3(0, 0, -1), cells, float(cells));
            break;
        }
        case MeshKind::LowCylinder: Cylinder(b, std::min(detail, 8)); break;
        case MeshKind::LowCapsule: Round(b, std::min(detail, 8), 6, 0.5f); break;
        case MeshKind::LowSphere: Round(b, std::min(detail, 8), 6, 0.0f); break;
    }
    // Flat faces sit half a unit out along their normal; the plane and grid belong on y = 0.
    if (kind == MeshKind::Plane || kind == MeshKind::Grid)
        for (Vec3& p : m.positions) p.y = 0;
    // Must come after the flattening above, or the bounds of a plane would lie at y = 0.5.
    Finish(m);
    return m;
}

const MeshData& ProceduralMesh(MeshKind kind) {
    static std::array<MeshData, kMeshKindCount> cache;
    static std::once_flag once;
    // Concurrent first callers wait here until all kinds are built. The array never changes
    // afterwards, so returned references stay valid and need no lock.
    std::call_once(once, [] {
        for (int k = 0; k < kMeshKindCount; ++k) cache[size_t(k)] = GenerateMesh(MeshKind(k));
    });
    return cache[size_t(kind)];
}

const char* MeshKindName(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return "Box";
        case MeshKind::Cylinder: return "Cylinder";
        case MeshKind::Capsule: return "Capsule";
        case MeshKind::Sphere: return "Sphere";
        case MeshKind::Plane: return "Plane";
        case MeshKind::Grid: return "Grid";
        case MeshKind::LowCylinder: return "LowCylinder";
        case MeshKind::LowCapsule: return "LowCapsule";
        case MeshKind::LowSphere: return "LowSphere";
    }
    // Reached by a value that has no case above.
    return "Mesh";
}

}  // namespace k9
