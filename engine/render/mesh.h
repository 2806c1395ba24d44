#pragma once
// The procedural meshes the game is built from, generated on the CPU so the
// GL renderer uploads them once and tests can check them. All are centred on
// the origin, front faces wound counter-clockwise:
//   Box       1 x 1 x 1
//   Cylinder  diameter 1, height 1, along y
//   Capsule   diameter 1, height 2 (caps included), along y
//   Sphere    diameter 1
//   Plane     1 x 1 in x-z, facing +y
//   Grid      1 x 1 in x-z, facing +y, 10 x 10 cells; uv counts cells, so a
//             tiling texture draws one tile per cell
//   Low...    the round ones with few segments, for the many small things
//             (limbs, joints, leaves, posts) a software rasteriser must afford
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace k9 {

enum class MeshKind : uint8_t { Box, Cylinder, Capsule, Sphere, Plane, Grid, LowCylinder, LowCapsule, LowSphere };
inline constexpr int kMeshKindCount = 9;

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangles
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};
    float boundingRadius = 0;  // about the origin

    int vertexCount() const { return int(positions.size()); }
    int triangleCount() const { return int(indices.size() / 3); }
};

// `detail` is the number of segments around a round mesh (or cells of a grid).
MeshData GenerateMesh(MeshKind kind, int detail = 24);
// Generated once per kind at the default detail and kept for the process.
const MeshData& ProceduralMesh(MeshKind kind);
const char* MeshKindName(MeshKind kind);

}  // namespace k9
