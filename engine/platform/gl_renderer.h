#pragma once
// The OpenGL renderer: the world's batches as one instanced draw call each,
// lit by one directional light with ambient, then the UI canvases (camera
// canvases behind the world, overlay canvases over it) as textured quads
// batched by texture.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/font_library.h"
#include "engine/platform/gl_program.h"
#include "engine/platform/gl_text_cache.h"
#include "engine/platform/gl_texture_cache.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/render/i_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/render_view.h"
#include "engine/ui/ui_draw_list.h"

namespace k9::platform {

struct GlFrameStats {
    int drawCalls = 0;
    int worldDrawCalls = 0;
    int uiDrawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int tinySkipped = 0;  // instances too small on screen to draw
    // The 3D pass's size this frame, and the scale of the screen it is.
    int worldWidth = 0, worldHeight = 0;
    float worldScale = 1;
    // From the GPU's own counters, of the last frame they came back for
    // (desktop GL; -1 where the context has none): samples of the 3D pass that
    // passed the depth test, and the time the GPU spent on the whole frame
    // (on a software rasteriser, only the time to take the commands in).
    double pixelsShaded = -1;
    double gpuMs = -1;
};

class GlRenderer : public IRenderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs the window's context current. False (with the reason) when the shaders fail.
    bool Init(std::string* error);
    bool ready() const { return ready_; }

    void Render(const RenderView& view) override;
    int DrawCallsLastFrame() const override { return stats_.drawCalls; }
    const GlFrameStats& stats() const { return stats_; }

    // Draws into the default framebuffer of this size; defaults to the view's size.
    void SetFramebufferSize(int width, int height);

    // The share of the screen's resolution the 3D pass is drawn at: fixed at
    // full to begin with; SetFixed(0) lets it follow the frame time.
    DynamicResolution& resolution() { return resolution_; }
    // The time one whole frame took on the CPU (its work, not a wait for the
    // display); the larger of it and the GPU's time moves the resolution.
    void NoteFrameTime(double cpuMs);
    // Before the swap: on a software rasteriser, waits for the frame's tiles,
    // so the frame time the resolution follows includes them (there the GPU
    // is our own CPU, the swap would wait for them anyway, and the timer
    // query sees only the command stream). Nothing on a real GPU.
    void FinishFrame();
    bool softwareRasteriser() const { return softwareRasteriser_; }
    // Shows overdraw instead of the world: each fragment shaded adds to the
    // brightness, so layers drawn over each other show bright.
    void SetOverdrawView(bool on) { overdrawView_ = on; }
    bool overdrawView() const { return overdrawView_; }

    FontLibrary& fonts() { return fonts_; }
    GlTextureCache& textures() { return textures_; }
    GlTextCache& texts() { return texts_; }

private:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
    };
    struct UiVertex {
        float x, y, u, v;
        float r, g, b, a;
    };

    void CreateMeshes();
    // The offscreen target of a scaled 3D pass; false when it cannot be made.
    bool EnsureSceneTarget(int width, int height);
    void ReadQueries();
    void DrawWorld(const RenderView& view);
    struct WorldProgram;
    void SetAtmosphereUniforms(const RenderView& view, const WorldProgram& w);
    // Drawn with the program that samples a texture; the rest skip the sampler.
    static bool TexturedBatch(const RenderBatch& b);
    // A slab lying on the ground (or a ground grid or plane): drawn after what
    // stands on it, the highest first. `top` is its upper face's height.
    static bool LiesOnGround(const Mat4& model, MeshKind mesh, const MeshData& shape, float* top);
    void DrawSky(const RenderView& view);
    void DrawCanvases(const std::vector<UiCanvasDraw>& canvases, bool cameraCanvases, int width, int height);
    void DrawUiItem(const UiDrawItem& item);
    // coverage: the texture is a glyph atlas (one byte of coverage a pixel).
    void PushQuad(unsigned texture, bool coverage, const Rect& rect, const Rect& uv, const Color& c);
    void FlushUi();

    bool ready_ = false;
    struct WorldProgram {
        GlProgram program;
        int viewProj = -1, texSt = -1, color = -1, glow = -1, alpha = -1, lightDir = -1, lightColor = -1,
            ambient = -1, tex = -1, eye = -1, eyeForward = -1, fogColor = -1, fogRange = -1;
    };
    // The world's programs: [0] with a texture, [1] flat colour.
    WorldProgram world_[2];
    GlProgram uiProgram_;
    GlProgram skyProgram_;
    unsigned skyVao_ = 0;
    GlProgram overdrawProgram_;  // built the first time the overdraw view is asked for
    bool overdrawFailed_ = false;
    bool overdrawView_ = false;
    // Aims at 12 ms a frame, three quarters of a 60 Hz frame, so a spike still fits in one.
    DynamicResolution resolution_{12.0f};
    bool softwareRasteriser_ = false;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    bool sceneTargetFailed_ = false;
    // Timer and sample queries, two of each so one frame's are read while the next runs.
    bool queries_ = false;
    unsigned timeQueries_[2] = {0, 0}, sampleQueries_[2] = {0, 0};
    bool queryPending_[2] = {false, false};
    double lastPixels_ = -1, lastGpuMs_ = -1;
    // Each kind's mesh, then the far meshes of the round kinds.
    static constexpr int kFarMeshes = 3;
    GpuMesh meshes_[kMeshKindCount + kFarMeshes];
    unsigned instanceVbo_ = 0;
    unsigned uiVao_ = 0;
    unsigned uiVbo_ = 0;
    unsigned repeatSampler_ = 0;
    unsigned clampSampler_ = 0;
    std::vector<float> instanceData_;
    std::vector<size_t> batchOrder_;
    // One instanced draw per batch and distance band, nearest bands first.
    struct BandDraw {
        size_t batch, start, count;
        int mesh;  // into meshes_: the batch's kind, or a lower-detail mesh for far bands
    };
    std::vector<size_t> bandStart_;  // per batch, where each band's instances begin, and the end
    std::vector<BandDraw> draws_;
    std::vector<std::pair<float, size_t>> depthOrder_;
    struct Underlay {
        float top, distance2;
        size_t batch, instance;
    };
    std::vector<Underlay> underlay_;
    std::vector<UiVertex> uiVertices_;
    unsigned uiTexture_ = 0;
    bool uiCoverage_ = false;
    int fbWidth_ = 0;
    int fbHeight_ = 0;

    FontLibrary fonts_;
    GlTextureCache textures_;
    GlTextCache texts_;
    GlFrameStats stats_;
    uint64_t frames_ = 0;

    int uOdViewProj_ = -1;
    // Sky uniforms.
    int uSkyInvViewProj_ = -1, uSkyTop_ = -1, uSkyHorizon_ = -1, uSkySunDir_ = -1, uSkySunColor_ = -1,
        uSkySunDisc_ = -1;
    // UI uniforms.
    int uUiScreen_ = -1, uUiTex_ = -1, uUiCoverage_ = -1;
};

}  // namespace k9::platform
