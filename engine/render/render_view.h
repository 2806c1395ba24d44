#pragma once
// One frame's worth of drawing, as the renderer receives it: the camera, the
// light, and every visible mesh grouped into batches that share a material and
// a mesh, so each batch can be one (instanced) draw call.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace k9 {

class Camera;

struct RenderBatch {
    MaterialPtr material;
    MeshKind mesh = MeshKind::Box;
    std::vector<Mat4> models;  // object to world, one per instance
};

// The static renderers' draws, gathered once into square chunks of the ground.
struct StaticChunk {
    struct Item {
        MaterialPtr material;
        MeshKind mesh;
        Mat4 model;
        float radius;
    };
    Vec3 centre{0};
    float radius = 0;
    std::vector<Item> items;
};

struct StaticDraws {
    // Of the static renderers, their poses and materials when gathered; 0: never gathered.
    uint64_t signature = 0;
    std::vector<StaticChunk> chunks;
    int gathered = 0;  // how many times they were gathered: once per scene while nothing moves
};

struct RenderView {
    int width = 1280;
    int height = 720;
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    Color clearColor = Color::Black();

    Vec3 lightDirection{0, -1, 0};  // the way the light travels, unit length
    Color lightColor = Color::White();
    float lightIntensity = 1.0f;
    Color ambientColor{0.4f, 0.4f, 0.4f, 1};
    // Sky and fog of the scene's Environment; without one the clear colour stands alone.
    bool hasAtmosphere = false;
    Atmosphere atmosphere;

    // In the order they were first met; a batch keeps its place while it has members.
    std::vector<RenderBatch> batches;
    int instanceCount = 0;
    int culledCount = 0;

    const RenderBatch* FindBatch(const Material* material, MeshKind mesh) const;
    int InstancesOf(const Material* material) const;

    // Kept between frames so a steady scene reuses its batch storage.
    std::unordered_map<uint64_t, size_t> batchIndex;
    StaticDraws statics;
};

// The six planes of a view-projection matrix; a sphere outside any one is not seen.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    bool SphereVisible(const Vec3& centre, float radius) const;
    // Wholly inside all six planes.
    bool SphereInside(const Vec3& centre, float radius) const;

private:
    Vec4 planes_[6];
};

// What renderers add their meshes to during the walk.
class DrawCollector {
public:
    DrawCollector(RenderView& view, const Frustum* frustum) : view_(view), frustum_(frustum) {}
    // Culled against the mesh's bounding sphere; a null material draws the default one.
    void Add(const MaterialPtr& material, MeshKind mesh, const Mat4& model);
    // For callers that already tested a bound covering the whole group.
    void AddUnculled(const MaterialPtr& material, MeshKind mesh, const Mat4& model);
    bool SphereVisible(const Vec3& centre, float radius) const;

    // Gathering the static renderers: every draw goes into `items`, uncut.
    void RecordInto(std::vector<StaticChunk::Item>* items) { record_ = items; }
    // A chunk's draws, each culled as Add would, whole chunks at once where they are out or wholly in.
    void AddChunk(const StaticChunk& chunk);

private:
    // 1: wholly seen, 0: partly, -1: not at all.
    int SphereSeen(const Vec3& centre, float radius) const;

    RenderView& view_;
    const Frustum* frustum_;
    std::vector<StaticChunk::Item>* record_ = nullptr;
};

// Fills `out` for the camera (null: no world, the clear colour only) with
// every enabled renderer of the running scenes.
void BuildRenderView(const Camera* camera, int width, int height, RenderView& out);

}  // namespace k9
