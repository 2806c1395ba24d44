/*
 * Turns the enabled renderers into batches, one per material and mesh, holding the model matrices
 * of what survives culling. BuildRenderView resets the per-frame fields, sets the light, then
 * draws static renderers from chunks kept in the view and the others through Collect. Both routes
 * end in DrawCollector::AddUnculled, which appends to a batch, or to an item list while static
 * draws are being recorded. Passing the same RenderView each frame is what lets chunks and batch
 * storage be reused. `batchIndex` holds positions in `batches`, so the two must change together.
 */
#include "engine/render/render_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace k9 {

namespace {

// Unique while mesh values stay below kMeshKindCount: material 2 with Sphere (3) gives 2 * 9 + 3 =
// 21. A tenth kind without a larger count would give material 1 the key 18, which is also material
// 2 with Box.
uint64_t BatchKey(const Material& m, MeshKind mesh) { return m.id() * kMeshKindCount + uint64_t(mesh); }

// The columns' lengths are the scales along the three axes. The largest one keeps a bounding
// sphere big enough under uneven scale: a unit box (radius 0.87) scaled by 1, 2, 1 gets 1.73.
float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// Depends on order as well as values, so the same renderers listed in another order give another
// signature.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The side of a static chunk, in metres: a few buildings, so the ones behind
// the camera or past the fog go a chunk at a time.
constexpr float kChunkSize = 32.0f;

// Gathers every static renderer's draws into chunks by where they stand; one
// wider than a chunk is a chunk of its own, so it does not make its
// neighbours' chunk seen from everywhere.
void GatherStatics(RenderView& out, uint64_t signature) {
    std::vector<StaticChunk::Item> items;
    DrawCollector recorder(out, nullptr);
    recorder.RecordInto(&items);
    for (const Renderer* r : Renderer::Enabled())
        if (r->isStatic) r->Collect(recorder);
    StaticDraws& s = out.statics;
    s.chunks.clear();
    std::unordered_map<uint64_t, size_t> byCell;
    for (StaticChunk::Item& item : items) {
        const Vec3 at(item.model[3]);
        size_t slot;
        // Its slot is not entered in `byCell`, so no later item can join it.
        if (item.radius > kChunkSize) {
            slot = s.chunks.size();
            s.chunks.emplace_back();
        } else {
            // Floor, not truncation, keeps x = -1 (cell -1) apart from x = 1 (cell 0). Going
            // through uint32_t stops a negative cz from sign-extending over the cx half of the
            // key. Height plays no part in the cell.
            const auto cx = uint32_t(int32_t(std::floor(at.x / kChunkSize)));
            const auto cz = uint32_t(int32_t(std::floor(at.z / kChunkSize)));
            auto [it, added] = byCell.try_emplace(uint64_t(cx) << 32 | cz, s.chunks.size());
            if (added) s.chunks.emplace_back();
            slot = it->second;
        }
        s.chunks[slot].items.push_back(std::move(item));
    }
    for (StaticChunk& c : s.chunks) {
        // First a box around the items' spheres gives the centre, then the farthest reach from it
        // gives the radius. Two items of radius 1 at x = 0 and x = 10 span -1 to 11: centre 5,
        // radius 6. A chunk is created together with its first item, so the infinities do not
        // survive.
        Vec3 lo(INFINITY), hi(-INFINITY);
        for (const StaticChunk::Item& i : c.items) {
            lo = glm::min(lo, Vec3(i.model[3]) - i.radius);
            hi = glm::max(hi, Vec3(i.model[3]) + i.radius);
        }
        c.centre = (lo + hi) * 0.5f;
        c.radius = 0;
        for (const StaticChunk::Item& i : c.items)
            c.radius = std::max(c.radius, glm::length(Vec3(i.model[3]) - c.centre) + i.radius);
    }
    s.signature = signature;
    ++s.gathered;
}

}  // namespace

// The pointer goes into `batches`, so it holds only until the next build adds or erases batches.
const RenderBatch* RenderView::FindBatch(const Material* material, MeshKind mesh) const {
    if (!material) return nullptr;
    auto it = batchIndex.find(BatchKey(*material, mesh));
    return it == batchIndex.end() ? nullptr : &batches[it->second];
}

// Sums over the meshes drawn with this material. Null gives 0, because AddUnculled stores the
// default material in its place.
int RenderView::InstancesOf(const Material* material) const {
    int n = 0;
    for (const RenderBatch& b : batches)
        if (b.material.get() == material) n += int(b.models.size());
    return n;
}

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combined give the clip planes (x, y, z within +-w).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    planes_[0] = row(3) + row(0);
    planes_[1] = row(3) - row(0);
    planes_[2] = row(3) + row(1);
    planes_[3] = row(3) - row(1);
    planes_[4] = row(3) + row(2);
    planes_[5] = row(3) - row(2);
    // With unit normals, the dot product plus w is a distance in world units, positive inside, and
    // can be compared with a radius.
    for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

// Errs towards drawing: a sphere near a corner can be outside the frustum and yet not wholly
// behind one plane.
bool Frustum::SphereVisible(const Vec3& c, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool Frustum::SphereInside(const Vec3& c, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < radius) return false;
    return true;
}

int DrawCollector::SphereSeen(const Vec3& centre, float radius) const {
    const Vec3 d = centre - view_.cameraPosition;
    const float distance = glm::length(d);
    int seen = 1;
    // Lowers `seen` for one range limit and does not raise it again. With an end of 100, a sphere
    // of radius 20 at distance 90 reaches from 70 to 110 and is partly seen (0); at distance 130
    // it starts at 110 and is out (-1).
    auto limit = [&](float end) {
        if (distance - radius > end) seen = -1;
        else if (distance + radius > end) seen = std::min(seen, 0);
    };
    if (RenderSettings::drawDistance > 0) limit(RenderSettings::drawDistance);
    if (view_.hasAtmosphere && view_.atmosphere.fogEnd > 0) limit(view_.atmosphere.fogEnd);
    if (seen < 0 || !frustum_) return seen;
    if (!frustum_->SphereVisible(centre, radius)) return -1;
    // Wholly inside the frustum may still be 0 here, when a range limit cuts the sphere.
    return frustum_->SphereInside(centre, radius) ? seen : 0;
}

void DrawCollector::AddChunk(const StaticChunk& chunk) {
    const int seen = SphereSeen(chunk.centre, chunk.radius);
    if (seen < 0) {
        // Counted per item, so the total means the same as if the items had been tested singly.
        view_.culledCount += int(chunk.items.size());
        return;
    }
    for (const StaticChunk::Item& i : chunk.items)
        if (seen > 0 || SphereVisible(Vec3(i.model[3]), i.radius)) AddUnculled(i.material, i.mesh, i.model);
}

bool DrawCollector::SphereVisible(const Vec3& centre, float radius) const {
    // Recorded items outlive this frame's camera, so nothing may be dropped by where it stands
    // now.
    if (record_) return true;
    // Comparing squares avoids a square root per draw. The radius is added so that an object goes
    // only when its nearest point is past the limit.
    const float reach = RenderSettings::drawDistance + radius;
    const Vec3 d = centre - view_.cameraPosition;
    const bool tooFar = RenderSettings::drawDistance > 0 && glm::dot(d, d) > reach * reach;
    // Past the end of the fog nothing shows: no need to draw it.
    const float fogReach = view_.atmosphere.fogEnd + radius;
    const bool fogged = view_.hasAtmosphere && view_.atmosphere.fogEnd > 0 && glm::dot(d, d) > fogReach * fogReach;
    if (tooFar || fogged || (frustum_ && !frustum_->SphereVisible(centre, radius))) {
        // One count per test: a caller that tests a whole group and then uses AddUnculled adds
        // one, not one per mesh.
        ++view_.culledCount;
        return false;
    }
    return true;
}

void DrawCollector::Add(const MaterialPtr& material, MeshKind mesh, const Mat4& model) {
    // While recording, SphereVisible lets everything through and AddUnculled records it.
    if (!SphereVisible(Vec3(model[3]), ProceduralMesh(mesh).boundingRadius * MaxScale(model))) return;
    AddUnculled(material, mesh, model);
}

void DrawCollector::AddUnculled(const MaterialPtr& material, MeshKind mesh, const Mat4& model) {
    if (record_) {
        // The world radius is stored so later frames can cull the item without working it out
        // again.
        record_->push_back({material, mesh, model, ProceduralMesh(mesh).boundingRadius * MaxScale(model)});
        return;
    }
    const MaterialPtr& m = material ? material : Material::Default();
    // The size before the push is the index the new batch will get, so the push must follow at
    // once when `added` is true.
    auto [it, added] = view_.batchIndex.try_emplace(BatchKey(*m, mesh), view_.batches.size());
    if (added) view_.batches.push_back({m, mesh, {}});
    view_.batches[it->second].models.push_back(model);
    ++view_.instanceCount;
}

void BuildRenderView(const Camera* camera, int width, int height, RenderView& out) {
    out.width = width;
    out.height = height;
    out.hasCamera = camera != nullptr;
    out.instanceCount = 0;
    out.culledCount = 0;
    // Only the matrices go; the batches stay, so `batchIndex` remains right and the vectors keep
    // their capacity.
    for (RenderBatch& b : out.batches) b.models.clear();

    out.ambientColor = RenderSettings::ambientLight;
    const Environment* env = Environment::main();
    out.hasAtmosphere = env != nullptr;
    if (env) {
        out.atmosphere = env->atmosphere;
        out.ambientColor = env->atmosphere.ambient;
    }
    if (const Light* light = Light::main()) {
        out.lightDirection = glm::normalize(light->direction());
        out.lightColor = light->color;
        out.lightIntensity = light->intensity;
    } else {
        out.lightDirection = glm::normalize(RenderSettings::defaultLightDirection);
        out.lightColor = Color::White();
        out.lightIntensity = 1.0f;
    }

    if (camera) {
        out.view = camera->ViewMatrix();
        out.projection = camera->ProjectionMatrix();
        out.viewProjection = out.projection * out.view;
        out.cameraPosition = camera->transform().position();
        out.clearColor = env ? env->atmosphere.skyHorizon : camera->backgroundColor;
        Frustum frustum(out.viewProjection);
        DrawCollector collector(out, &frustum);
        // What never moves is gathered once; gathered again when one of those
        // things moved, changed material, or came or went.
        uint64_t signature = 0x5bd1e995u;
        // The signature covers the address, pose mark and material pointers of the static
        // renderers. A colour edited inside a shared material leaves it unchanged, and needs no
        // regathering since the items hold the material by pointer.
        bool statics = false;
        for (const Renderer* r : Renderer::Enabled()) {
            if (!r->isStatic) continue;
            statics = true;
            signature = Mix(Mix(signature, uint64_t(reinterpret_cast<uintptr_t>(r))), r->transform().poseMark());
            for (const MaterialPtr& m : r->sharedMaterials())
                signature = Mix(signature, uint64_t(reinterpret_cast<uintptr_t>(m.get())));
        }
        // Zero is kept for "never gathered", so a real signature must not be zero.
        if (signature == 0) signature = 1;
        if (!statics) {
            // Without this, the chunks of the last static renderers would go on being drawn after
            // those had gone.
            out.statics.chunks.clear();
            out.statics.signature = 0;
        } else if (signature != out.statics.signature) {
            GatherStatics(out, signature);
        }
        for (const StaticChunk& chunk : out.statics.chunks) collector.AddChunk(chunk);
        for (const Renderer* r : Renderer::Enabled())
            if (!r->isStatic) r->Collect(collector);
    } else {
        out.clearColor = Color::Black();
    }

    // Batches that drew nothing this frame give back their slot.
    if (std::any_of(out.batches.begin(), out.batches.end(), [](const RenderBatch& b) { return b.models.empty(); })) {
        std::erase_if(out.batches, [](const RenderBatch& b) { return b.models.empty(); });
        // Erasing shifts the later batches down: with the second of three gone, the third moves
        // from index 2 to 1, so the old entries no longer fit.
        out.batchIndex.clear();
        for (size_t i = 0; i < out.batches.size(); ++i)
            out.batchIndex[BatchKey(*out.batches[i].material, out.batches[i].mesh)] = i;
    }
}

}  // namespace k9
