#pragma once
// A navigation mesh built with Recast from the walkable geometry of a scene,
// queried with Detour (in the browser, their WebAssembly build in the page). Built meshes are kept for the process by the hash of
// their input, so reloading the same level does not build again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace k9 {

struct NavMeshSettings {
    float cellSize = 0.6f;
    float cellHeight = 0.25f;
    float agentHeight = 1.8f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45.0f;
    float regionMinSize = 8.0f;
    float regionMergeSize = 20.0f;
    float edgeMaxLen = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDist = 0.0f;  // a flat city needs no height detail
    float detailSampleMaxError = 1.0f;
};

// Triangle soup the mesh is built from: walkable ground and the solid blocks
// standing on it (a block's footprint is carved out of the ground).
class NavMeshInput {
public:
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // A horizontal rectangle (street, pavement) centred at `center`.
    void AddQuad(const Vec3& center, float sizeX, float sizeZ);
    // A solid box (building, wall) with its rotation about the vertical axis.
    void AddBox(const Vec3& center, const Vec3& size, float yawDegrees = 0);
    struct Footprint {
        float corners[12];  // four corners, x y z each
        float minY, maxY;
    };
    const std::vector<Footprint>& footprints() const { return footprints_; }
    const std::vector<float>& vertices() const { return verts_; }
    const std::vector<int>& triangles() const { return tris_; }
    bool empty() const { return tris_.empty(); }
    uint64_t Hash(const NavMeshSettings& settings) const;

private:
    std::vector<float> verts_;
    std::vector<int> tris_;
    std::vector<Footprint> footprints_;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;

    // Builds a mesh; null (with an error in the log) when the input gives no walkable area.
    static std::shared_ptr<NavMesh> Build(const NavMeshInput& input, const NavMeshSettings& settings = {});
    // Returns the mesh built earlier from the same input, or builds and keeps it.
    static std::shared_ptr<NavMesh> GetOrBuild(const NavMeshInput& input, const NavMeshSettings& settings = {});
    static void ClearCache();
    static int BuildsSoFar();

    // Nearest point on the mesh within `extents` of p; false when there is none.
    bool SamplePosition(const Vec3& p, Vec3& out, const Vec3& extents = {2, 4, 2}) const;
    // Straight-line corners of the path from a to b; empty when unreachable.
    std::vector<Vec3> FindPath(const Vec3& a, const Vec3& b) const;
    int polygonCount() const { return polyCount_; }
    const NavMeshSettings& settings() const { return settings_; }

    dtNavMesh* detourMesh() const { return mesh_; }
    // Queries are not thread-safe in Detour; the main thread owns this one.
    dtNavMeshQuery* query() const { return query_; }
#if defined(__EMSCRIPTEN__)
    // The mesh's number in the page's navigation module (engine/nav/page_nav.h).
    int pageMesh() const { return pageMesh_; }
#endif

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
#if defined(__EMSCRIPTEN__)
    int pageMesh_ = 0;
#endif
    int polyCount_ = 0;
    NavMeshSettings settings_;
};

}  // namespace k9
