/*
 * Collects triangles and block footprints, turns them into a navigation mesh and answers
 * nearest-point and path queries on it. With K9_HAS_DETOUR the Recast steps run here; otherwise
 * the same input is flattened into plain arrays for the k9nav calls, and both variants keep one
 * interface. GetOrBuild hashes the input with its settings and looks in a process-wide cache
 * before it calls Build, while a direct Build bypasses that cache. Queries rely on the handles
 * that Build fills in, and the destructor releases them.
 */
#include "engine/nav/nav_mesh.h"

#if K9_HAS_DETOUR
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#elif defined(__EMSCRIPTEN__)
#include "engine/nav/page_nav.h"
#endif

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/log.h"

namespace k9 {

namespace {

// Build sets this bit on walkable polygons and the query filters ask for it, so both sides must
// use the same value.
constexpr unsigned short kWalkFlag = 1;

// The mutex guards the map. Its shared pointers keep a mesh alive after the last outside user
// drops it, until ClearCache.
struct Cache {
    std::mutex mutex;
    std::map<uint64_t, std::shared_ptr<NavMesh>> meshes;
};
Cache& TheCache() {
    static Cache c;
    return c;
}
// Atomic because Build can also be called directly, without the cache's lock.
std::atomic<int> buildCount{0};

// Folds v into h so that order matters: the same values fed in another sequence give another
// result.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Takes the pointer by reference and nulls it, so a buffer released early is skipped when the
// cleanup runs later.
template <class T>
void Free(T*& p, void (*fn)(T*)) {
    if (p) fn(p);
    p = nullptr;
}

}  // namespace

void NavMeshInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    // Index of the first new vertex. Corners are not shared: the second triangle finds 9 floats
    // stored, so base is 3 and its indices are 3, 4, 5.
    int base = int(verts_.size() / 3);
    for (const Vec3& v : {a, b, c}) {
        verts_.push_back(v.x);
        verts_.push_back(v.y);
        verts_.push_back(v.z);
    }
    // Recast takes a face as walkable when (b - a) x (c - a) points up.
    tris_.push_back(base);
    tris_.push_back(base + 1);
    tris_.push_back(base + 2);
}

void NavMeshInput::AddQuad(const Vec3& c, float sx, float sz) {
    // Corners by the sign of x and z: a is (-, -), b (+, -), d (-, +), e (+, +). Both triangles
    // below are wound so that their normals point up; swapping two corners would make the quad
    // unwalkable.
    Vec3 a = c + Vec3(-sx / 2, 0, -sz / 2), b = c + Vec3(sx / 2, 0, -sz / 2);
    Vec3 d = c + Vec3(-sx / 2, 0, sz / 2), e = c + Vec3(sx / 2, 0, sz / 2);
    AddTriangle(a, d, b);
    AddTriangle(b, d, e);
}

void NavMeshInput::AddBox(const Vec3& center, const Vec3& size, float yawDegrees) {
    Quat q = glm::angleAxis(yawDegrees * kDeg2Rad, Vec3(0, 1, 0));
    Vec3 h = size * 0.5f;
    Vec3 p[8];
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The face
    // table and the footprint order depend on this numbering.
    for (int i = 0; i < 8; ++i)
        p[i] = center + q * Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    // Each face as two triangles with its outward winding.
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (auto& f : faces) {
        AddTriangle(p[f[0]], p[f[1]], p[f[2]]);
        AddTriangle(p[f[0]], p[f[2]], p[f[3]]);
    }
    // Triangles only make a shell: the inside of the block is carved out by its footprint.
    Footprint fp{};
    // The four bottom corners (y bit clear), walked around the rim. In plain order 0, 1, 4, 5 the
    // outline would cross itself.
    const int order[4] = {0, 1, 5, 4};
    for (int i = 0; i < 4; ++i) {
        fp.corners[i * 3] = p[order[i]].x;
        fp.corners[i * 3 + 1] = p[order[i]].y;
        fp.corners[i * 3 + 2] = p[order[i]].z;
    }
    // Reaches below the base so that the ground the block stands on is carved too. A box 10 high
    // centred at y = 5 covers -1 to 10.5, which takes in ground at 0 and the roof at 10.
    fp.minY = center.y - h.y - 1.0f;
    fp.maxY = center.y + h.y + 0.5f;  // roofs too: nothing should snap onto a building
    footprints_.push_back(fp);
}

// Covers geometry and settings alike, so changing a setting leads to a new build. Adding the same
// triangles in another order also gives another key.
uint64_t NavMeshInput::Hash(const NavMeshSettings& s) const {
    uint64_t h = 1469598103934665603ull;
    auto addFloat = [&](float f) {
        uint32_t bits;
        // Hashes the exact bits, so the slightest change of a coordinate counts, and 0 and -0
        // differ.
        std::memcpy(&bits, &f, 4);
        h = Mix(h, bits);
    };
    for (float f : verts_) addFloat(f);
    for (int t : tris_) h = Mix(h, uint64_t(t));
    for (auto& fp : footprints_)
        for (float f : fp.corners) addFloat(f);
    for (float f :
         {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope, s.regionMinSize,
          s.regionMergeSize, s.edgeMaxLen, s.edgeMaxError, s.detailSampleDist, s.detailSampleMaxError})
        addFloat(f);
    return h;
}

#if K9_HAS_DETOUR
// The query goes first because it refers to the mesh.
NavMesh::~NavMesh() {
    if (query_) dtFreeNavMeshQuery(query_);
    if (mesh_) dtFreeNavMesh(mesh_);
}

// Runs the Recast steps from triangles to polygons, then packs the result for Detour. Each step
// reads the output of the one before, so their order is fixed. Any failure goes through fail(),
// which logs the step, releases the buffers and returns null.
std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshInput& input, const NavMeshSettings& s) {
    if (input.empty()) {
        Log::Error("Navigation mesh: no walkable geometry was given");
        return nullptr;
    }
    // Counts attempts that had geometry, including those that fail further on.
    buildCount++;
    const float* verts = input.vertices().data();
    int nverts = int(input.vertices().size() / 3);
    const int* tris = input.triangles().data();
    int ntris = int(input.triangles().size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
    // rounding never lets the agent through a tighter gap or up a higher step. The defaults give
    // ceil(1.8 / 0.25) = 8, floor(0.5 / 0.25) = 2 and ceil(0.4 / 0.6) = 1.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(s.edgeMaxLen / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are edge lengths in cells, squared to an area: 8 gives 64 cells, about 23
    // square units with cells of 0.6.
    cfg.minRegionArea = int(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0 : cfg.cs * s.detailSampleDist;  // 0: no height detail at all
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    // Releases the intermediate buffers, on success as well as on failure. navData is left out
    // because its ownership passes to the mesh.
    auto cleanup = [&] {
        Free(solid, rcFreeHeightField);
        Free(chf, rcFreeCompactHeightfield);
        Free(cset, rcFreeContourSet);
        Free(pmesh, rcFreePolyMesh);
        Free(dmesh, rcFreePolyMeshDetail);
    };
    auto fail = [&](const char* step) -> std::shared_ptr<NavMesh> {
        Log::Error("Navigation mesh: {} failed", step);
        cleanup();
        if (navData) dtFree(navData);
        return nullptr;
    };

    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    // Starts as all unwalkable; the next call marks just the triangles whose slope is within the
    // limit.
    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb))
        return fail("rasterise");
    // Keeps low steps such as kerbs walkable, then drops spans beside a steep fall and those
    // without headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    chf = rcAllocCompactHeightfield();
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compact heightfield");
    // The compact field replaces this one, so its memory is returned before the later steps
    // allocate theirs.
    Free(solid, rcFreeHeightField);
    // Carving comes before the erosion, so that the agent's radius is also kept clear around the
    // blocks.
    for (auto& fp : input.footprints()) rcMarkConvexPolyArea(&ctx, fp.corners, 4, fp.minY, fp.maxY, RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");
    // Monotone partitioning: several times faster than watershed, and a grid of
    // streets gives it no trouble.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    cset = rcAllocContourSet();
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return fail("contours");
    pmesh = rcAllocPolyMesh();
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygon mesh");
    // Without a detail mesh dmesh stays null, and Detour uses the flat polygons for heights.
    if (cfg.detailSampleDist > 0) {
        dmesh = rcAllocPolyMeshDetail();
        if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
            return fail("detail mesh");
    }
    if (pmesh->npolys == 0) return fail("walkable area (no polygons)");
    // Recast leaves the flags at zero, and a polygon without a flag is rejected by the query
    // filters.
    for (int i = 0; i < pmesh->npolys; ++i)
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    if (dmesh) {
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
    }
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // Polygon vertices are stored as cell coordinates; bmin, cs and ch turn them back into world
    // positions.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return fail("navigation data");

    // The constructor is private, which rules out make_shared. If a later step fails, out's
    // destructor frees whatever it already holds.
    std::shared_ptr<NavMesh> out(new NavMesh());
    out->settings_ = s;
    out->polyCount_ = pmesh->npolys;
    out->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees navData once init succeeds; until then fail() has to.
    // The pointer is cleared next so that a failed query init does not free it twice.
    if (dtStatusFailed(out->mesh_->init(navData, navDataSize, DT_TILE_FREE_DATA))) return fail("navigation mesh init");
    navData = nullptr;  // owned by the mesh now
    out->query_ = dtAllocNavMeshQuery();
    // 4096 is the number of nodes a search may use.
    if (dtStatusFailed(out->query_->init(out->mesh_, 4096))) return fail("query init");
    cleanup();
    return out;
}

#else
NavMesh::~NavMesh() {
    if (pageMesh_) k9nav_free(pageMesh_);
}

// Hands the geometry to the page and keeps the number it returns as the mesh's handle.
std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshInput& input, const NavMeshSettings& s) {
    if (input.empty()) {
        Log::Error("Navigation mesh: no walkable geometry was given");
        return nullptr;
    }
    buildCount++;
    // Flattened to 14 floats a block: 12 for the corners, then minY and maxY.
    std::vector<float> footprints;
    for (const auto& fp : input.footprints()) {
        footprints.insert(footprints.end(), std::begin(fp.corners), std::end(fp.corners));
        footprints.push_back(fp.minY);
        footprints.push_back(fp.maxY);
    }
    // The callee reads these by position, so the order must stay that of NavMeshSettings.
    const float settings[12] = {s.cellSize,      s.cellHeight,    s.agentHeight,      s.agentRadius,
                                s.agentMaxClimb, s.agentMaxSlope, s.regionMinSize,    s.regionMergeSize,
                                s.edgeMaxLen,    s.edgeMaxError,  s.detailSampleDist, s.detailSampleMaxError};
    int polygons = 0;
    char error[160] = "";
    const int id = k9nav_build(input.vertices().data(), int(input.vertices().size() / 3), input.triangles().data(),
                               int(input.triangles().size() / 3), footprints.data(), int(input.footprints().size()),
                               settings, &polygons, error, int(sizeof error));
    if (!id) {
        Log::Error("Navigation mesh: {} failed", error);
        return nullptr;
    }
    std::shared_ptr<NavMesh> out(new NavMesh());
    out->settings_ = s;
    out->polyCount_ = polygons;
    out->pageMesh_ = id;
    Log::Info("Navigation mesh: {} polygons, built by the page's Recast/Detour", polygons);
    return out;
}
#endif

// The lock is held during the build, so two threads asking for the same input build it once, and
// other callers wait. A failed build is not stored, so the next call tries again.
std::shared_ptr<NavMesh> NavMesh::GetOrBuild(const NavMeshInput& input, const NavMeshSettings& settings) {
    uint64_t key = input.Hash(settings);
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    if (auto it = c.meshes.find(key); it != c.meshes.end()) return it->second;
    auto mesh = Build(input, settings);
    if (mesh) c.meshes[key] = mesh;
    return mesh;
}

// Drops just the cache's references; a mesh still held elsewhere stays valid.
void NavMesh::ClearCache() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    c.meshes.clear();
}

int NavMesh::BuildsSoFar() { return buildCount.load(); }

#if K9_HAS_DETOUR
bool NavMesh::SamplePosition(const Vec3& p, Vec3& out, const Vec3& extents) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(kWalkFlag);
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour can report success without finding a polygon, hence the extra test of ref. On failure
    // out is left as it was.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &extents.x, &filter, &ref, nearest)) || !ref) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and reduces it to corner
// points. The path therefore starts and ends at the snapped points, not at a and b.
std::vector<Vec3> NavMesh::FindPath(const Vec3& a, const Vec3& b) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(kWalkFlag);
    const float ext[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float sp[3], ep[3];
    query_->findNearestPoly(&a.x, ext, &filter, &startRef, sp);
    query_->findNearestPoly(&b.x, ext, &filter, &endRef, ep);
    if (!startRef || !endRef) return {};
    dtPolyRef polys[256];
    int npolys = 0;
    query_->findPath(startRef, endRef, sp, ep, &filter, polys, &npolys, 256);
    if (npolys == 0) return {};
    // A chain that stops short of the goal, because it is cut off or longer than 256 polygons,
    // ends at the point of its last polygon nearest to the goal.
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], ep, ep, nullptr);
    float straight[256 * 3];
    int nstraight = 0;
    query_->findStraightPath(sp, ep, polys, npolys, straight, nullptr, nullptr, &nstraight, 256);
    std::vector<Vec3> out;
    for (int i = 0; i < nstraight; ++i) out.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return out;
}

#else
bool NavMesh::SamplePosition(const Vec3& p, Vec3& out, const Vec3& extents) const {
    float nearest[3];
    if (!k9nav_sample(pageMesh_, &p.x, &extents.x, nearest)) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

std::vector<Vec3> NavMesh::FindPath(const Vec3& a, const Vec3& b) const {
    // Room for 256 corners of three floats, matching the limit passed to the call.
    std::vector<float> corners(256 * 3);
    const int n = k9nav_path(pageMesh_, &a.x, &b.x, corners.data(), 256);
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(corners[size_t(i) * 3], corners[size_t(i) * 3 + 1], corners[size_t(i) * 3 + 2]);
    return out;
}
#endif

}  // namespace k9
