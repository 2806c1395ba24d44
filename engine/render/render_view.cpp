#include "engine/render/render_view.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace k9 {

namespace {

uint64_t BatchKey(const Material& m, MeshKind mesh) { return m.id() * kMeshKindCount + uint64_t(mesh); }

float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

const RenderBatch* RenderView::FindBatch(const Material* material, MeshKind mesh) const {
    if (!material) return nullptr;
    auto it = batchIndex.find(BatchKey(*material, mesh));
    return it == batchIndex.end() ? nullptr : &batches[it->second];
}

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
    for (Vec4& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::SphereVisible(const Vec3& c, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool DrawCollector::SphereVisible(const Vec3& centre, float radius) const {
    const float reach = RenderSettings::drawDistance + radius;
    const Vec3 d = centre - view_.cameraPosition;
    const bool tooFar = RenderSettings::drawDistance > 0 && glm::dot(d, d) > reach * reach;
    // Past the end of the fog nothing shows: no need to draw it.
    const float fogReach = view_.atmosphere.fogEnd + radius;
    const bool fogged = view_.hasAtmosphere && view_.atmosphere.fogEnd > 0 && glm::dot(d, d) > fogReach * fogReach;
    if (tooFar || fogged || (frustum_ && !frustum_->SphereVisible(centre, radius))) {
        ++view_.culledCount;
        return false;
    }
    return true;
}

void DrawCollector::Add(const MaterialPtr& material, MeshKind mesh, const Mat4& model) {
    float r = ProceduralMesh(mesh).boundingRadius * MaxScale(model);
    if (!SphereVisible(Vec3(model[3]), r)) return;
    AddUnculled(material, mesh, model);
}

void DrawCollector::AddUnculled(const MaterialPtr& material, MeshKind mesh, const Mat4& model) {
    const MaterialPtr& m = material ? material : Material::Default();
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
        for (const Renderer* r : Renderer::Enabled()) r->Collect(collector);
    } else {
        out.clearColor = Color::Black();
    }

    // Batches that drew nothing this frame give back their slot.
    if (std::any_of(out.batches.begin(), out.batches.end(), [](const RenderBatch& b) { return b.models.empty(); })) {
        std::erase_if(out.batches, [](const RenderBatch& b) { return b.models.empty(); });
        out.batchIndex.clear();
        for (size_t i = 0; i < out.batches.size(); ++i)
            out.batchIndex[BatchKey(*out.batches[i].material, out.batches[i].mesh)] = i;
    }
}

}  // namespace k9
