/*
 * Checks the geometry of the built-in meshes: array sizes, index range, unit normals, extents,
 * centring and winding. A table gives the expected size of each kind, and one loop runs the same
 * checks over it. The grid's texture coordinates get a test of their own.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"

using namespace k9;

TEST(ProceduralMesh, EveryKindIsWellFormedFacesOutwardAndHasItsSize) {
    struct Case {
        MeshKind kind;
        Vec3 size;
    };
    // Capsules are twice as tall as wide, and the plane and grid have no height at all.
    const Case cases[] = {
        {MeshKind::Box, {1, 1, 1}},         {MeshKind::Cylinder, {1, 1, 1}},   {MeshKind::Capsule, {1, 2, 1}},
        {MeshKind::Sphere, {1, 1, 1}},      {MeshKind::Plane, {1, 0, 1}},      {MeshKind::Grid, {1, 0, 1}},
        {MeshKind::LowCylinder, {1, 1, 1}}, {MeshKind::LowCapsule, {1, 2, 1}}, {MeshKind::LowSphere, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MeshKindName(c.kind));
        const MeshData& m = ProceduralMesh(c.kind);
        ASSERT_GT(m.triangleCount(), 0);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // These assertions stop the test before the winding loop below could read past the end of
        // the arrays.
        for (uint32_t i : m.indices) ASSERT_LT(i, uint32_t(m.vertexCount()));
        for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);

        Vec3 size = m.boundsMax - m.boundsMin;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_NEAR(glm::length(m.boundsMax + m.boundsMin), 0.0f, 1e-3f);  // centred

        // Counter-clockwise seen from the side the normals point to, so back-face culling keeps them.
        int wrong = 0, degenerate = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            uint32_t a = m.indices[t], b = m.indices[t + 1], cI = m.indices[t + 2];
            // The cross product points to the side from which a, b, c run counter-clockwise: edges
            // (0,0,1) and (1,0,0) give (0,1,0), facing up. A length near zero means the triangle
            // has no area.
            Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[cI] - m.positions[a]);
            if (glm::length(face) < 1e-9f) {
                ++degenerate;
                continue;
            }
            // Only the sign of the dot product matters, so the sum need not be averaged or
            // normalised.
            Vec3 n = m.normals[a] + m.normals[b] + m.normals[cI];
            if (glm::dot(face, n) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(degenerate, 0);
    }
}

TEST(ProceduralMesh, GridUvsCountCellsSoATileRepeatsPerCell) {
    MeshData g = GenerateMesh(MeshKind::Grid, 10);
    float maxU = 0;
    for (const Vec2& uv : g.uvs) maxU = std::max(maxU, uv.x);
    EXPECT_FLOAT_EQ(maxU, 10.0f);
    // Ten by ten cells of two triangles each.
    EXPECT_EQ(g.triangleCount(), 200);
}
