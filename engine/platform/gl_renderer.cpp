/*
 * Draws a frame as camera canvases, then the 3D world, then the remaining canvases, the first two
 * optionally into a smaller offscreen target that is stretched onto the window. Init must succeed
 * before Render draws anything. The world pass drops tiny things, sorts the rest into one instance
 * buffer and draws ranges of it with shared meshes; the UI pass gathers quads in a vertex list
 * that is flushed when the texture or coverage mode changes. GPU timings carry over between frames
 * and steer the resolution scale through NoteFrameTime.
 */
#include "engine/platform/gl_renderer.h"

#include "engine/platform/gl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/gl_api.h"

namespace k9::platform {

namespace {

// Bodies in the subset GLSL 3.30 and GLSL ES 3.00 share.
constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uTexSt;
uniform vec4 uColor;
uniform float uGlow;  // 1: a colour brighter than white, which lights itself
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uEyeForward;
uniform vec2 uFogRange;  // start, 1 / (end - start); 0 scale: no fog
out vec2 vUv;
out vec3 vLight;
out float vFog;
float Hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m = mat3(model);
    // Inverse-transpose of a rotation-and-scale matrix without inverting it.
    vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    vec3 n = normalize(m * (aNormal / scale2));
    vUv = aUv * uTexSt.xy + uTexSt.zw;
    vec4 world = model * vec4(aPosition, 1.0);
    // Each thing a shade of its own, each corner a little apart, and a darker
    // foot where it meets the ground, so flat colours do not read as cardboard.
    float thing = Hash(floor(aModel3.xyz * 2.0)) - 0.5;
    float corner = Hash(floor(world.xyz * 1.7)) - 0.5;
    float foot = mix(0.82, 1.0, clamp(world.y * 0.6, 0.0, 1.0));
    float tint = (1.0 + 0.10 * thing + 0.06 * corner) * foot;
    // Lit here, per corner: the faces are flat and the round things low, so
    // the picture is the one per-pixel light gave, at a fraction of the cost.
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // Sky light from above, less from the ground.
    float hemi = 0.78 + 0.22 * n.y;
    vec3 lit = tint * (uAmbient * hemi + uLightColor * diffuse);
    // A self-lit colour shows half of it, unshaded.
    vLight = uColor.rgb * mix(lit, vec3(0.5), uGlow);
    // Depth along the view, as a share of the fog's span: linear across a
    // triangle, so fog on a long road is right.
    vFog = (dot(world.xyz - uEye, uEyeForward) - uFogRange.x) * uFogRange.y;
    gl_Position = uViewProj * world;
}
)";

// Two bodies: with a texture, and for the flat colours most things have, without one.
constexpr const char* kWorldFragment = R"(
in vec2 vUv;
in vec3 vLight;
in float vFog;
uniform sampler2D uTex;
uniform float uAlpha;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTex, vUv);
    float fog = clamp(vFog, 0.0, 1.0);
    fragColor = vec4(mix(albedo.rgb * vLight, uFogColor, fog * fog * (3.0 - 2.0 * fog)), albedo.a * uAlpha);
}
)";

// The fog share is eased by the same curve as in the textured body, so both kinds of surface fade
// alike: 0.25 becomes 0.156, 0.5 stays 0.5.
constexpr const char* kFlatFragment = R"(
in vec3 vLight;
in float vFog;
uniform float uAlpha;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float fog = clamp(vFog, 0.0, 1.0);
    fragColor = vec4(mix(vLight, uFogColor, fog * fog * (3.0 - 2.0 * fog)), uAlpha);
}
)";

// A triangle over the whole screen at the far plane, drawn after the opaque
// world so only the pixels nothing covered are shaded.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root brings the top colour in quickly: at an upward part of 0.25 the mix is already
// half. The disc fades in between cosines 0.9990 and 0.9996, about 2.6 and 1.6 degrees from the
// sun. The halo is s to the 24th power times 0.35, so 20 degrees away it is down to about 0.08.
constexpr const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColor;
uniform float uSunDisc;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(uSkyHorizon, uSkyTop, sqrt(up));
    float s = max(dot(d, uSunDir), 0.0);
    float disc = smoothstep(0.9990, 0.9996, s) * uSunDisc;
    float s2 = s * s, s8 = s2 * s2 * s2 * s2;
    float glow = s8 * s8 * s8 * 0.35 * uSunDisc;
    fragColor = vec4(sky + uSunColor * (disc + glow), 1.0);
}
)";

// Every fragment adds the same small amount: the picture's brightness counts layers.
constexpr const char* kOverdrawFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(0.125, 0.0625, 0.03125, 1.0);
}
)";

// Positions are pixels with y running up from the bottom: x 960 on a screen 1920 wide becomes 960
// / 1920 * 2 - 1 = 0, the middle. uScreen is the full output size even when the scaled target is
// being drawn, so the layout does not depend on the scale.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uCoverage is set to exactly 0 or 1, so the mix takes one source whole; the vertex colour then
// tints either.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
// 1 for the glyph atlases: one byte of coverage in .r, drawn as white with that alpha.
uniform float uCoverage;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = mix(t, vec4(1.0, 1.0, 1.0, t.r), uCoverage) * vColor;
}
)";

// One instance is a model matrix stored column by column, which the vertex shader reads as four
// vec4 at locations 3 to 6.
constexpr int kInstanceFloats = 16;
// Where the distance bands of a batch end, in metres from the camera; the last runs on.
constexpr int kBands = 4;
// Compared squared against squared distances: 40 m is tested as 1600.
constexpr float kBandEnd[kBands - 1] = {15.0f, 40.0f, 100.0f};

// Past the last band's start round things get six segments of their own:
// the far meshes, after the kinds in the renderer's mesh table.
constexpr int kFarSphere = kMeshKindCount, kFarCylinder = kMeshKindCount + 1, kFarCapsule = kMeshKindCount + 2;
constexpr int kFarSegments = 6;

// Round meshes far off drawn with fewer segments: past 40 m a wheel or a trunk
// is a few pixels across and the low mesh's outline is within a pixel of the
// full one; a head (a full sphere) gets its low mesh past 15 m; past 100 m,
// six segments.
int MeshForBand(MeshKind k, int band) {
    // Band 2 runs from 40 to 100 m, so a sphere at 50 m uses LowSphere and one at 120 m the
    // six-segment mesh. Shapes not listed keep one mesh in all bands, which the flat layers in
    // DrawWorld rely on.
    const bool far = band >= kBands - 1;
    switch (k) {
        case MeshKind::Sphere: return far ? kFarSphere : band >= 1 ? int(MeshKind::LowSphere) : int(k);
        case MeshKind::LowSphere: return far ? kFarSphere : int(k);
        case MeshKind::Cylinder: return far ? kFarCylinder : band >= 2 ? int(MeshKind::LowCylinder) : int(k);
        case MeshKind::LowCylinder: return far ? kFarCylinder : int(k);
        case MeshKind::Capsule: return far ? kFarCapsule : band >= 2 ? int(MeshKind::LowCapsule) : int(k);
        case MeshKind::LowCapsule: return far ? kFarCapsule : int(k);
        default: return int(k);
    }
}

// Under this on-screen size (its bounding sphere's diameter, in pixels of the
// screen's height) a thing covers a pixel or two at most, flickering: not drawn.
constexpr float kMinPixels = 1.5f;

TextAlign HorizontalOf(TextAnchor a) {
    // The left column, and a value not listed, fall to Left.
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return TextAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Left;
    }
}

// 0 bottom, 0.5 middle, 1 top.
float VerticalOf(TextAnchor a) {
    // The lower row falls to the default.
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: return 1.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return 0.5f;
        default: return 0.0f;
    }
}

}  // namespace

GlRenderer::GlRenderer() : texts_(fonts_) {
    // Queued quads hold texture coordinates already divided by the atlas size of the moment they
    // were pushed, so they are drawn before a reallocation can change it.
    texts_.SetBeforeRealloc([this] { FlushUi(); });
    // Full resolution until the game lets it follow the frame time: pictures checked pixel by pixel stay whole.
    resolution_.SetFixed(1.0f);
}

// The GL context must still be current, here and again when the member programs delete themselves
// after this body.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    if (texts_.atlasCount() > 0)
        Log::Info("Text: {} glyph atlases (one per face and size), {} glyphs, {} KB of atlas", texts_.atlasCount(),
                  texts_.glyphCount(), texts_.atlasPixels() / 1024);
    texts_.Clear();
    textures_.Clear();
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteSamplers(1, &repeatSampler_);
    glDeleteSamplers(1, &clampSampler_);
    // The scaled target is made on first need, so it may not exist.
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    // Query names were generated only where Init found GPU counters.
    if (queries_) {
        glDeleteQueries(2, timeQueries_);
        glDeleteQueries(2, sampleQueries_);
    }
}

// A second call after success returns at once. The programs come first, because uniform locations
// are known only after linking, and ready_ is set last, so Render stays idle after a failure.
bool GlRenderer::Init(std::string* error) {
    if (ready_) return true;
    if (!world_[0].program.Build("world", kWorldVertex, kWorldFragment) ||
        !world_[1].program.Build("world flat", kWorldVertex, kFlatFragment) ||
        !uiProgram_.Build("ui", kUiVertex, kUiFragment) || !skyProgram_.Build("sky", kSkyVertex, kSkyFragment)) {
        if (error) *error = "shaders failed to build (see the log)";
        return false;
    }
    // The two world programs share a vertex stage, but the linker numbers the uniforms of each on
    // its own, so each keeps its own locations. The flat one has no uTex and gets -1 there.
    for (WorldProgram& w : world_) {
        const GlProgram& p = w.program;
        w.viewProj = p.Uniform("uViewProj");
        w.texSt = p.Uniform("uTexSt");
        w.color = p.Uniform("uColor");
        w.glow = p.Uniform("uGlow");
        w.alpha = p.Uniform("uAlpha");
        w.lightDir = p.Uniform("uLightDir");
        w.lightColor = p.Uniform("uLightColor");
        w.ambient = p.Uniform("uAmbient");
        w.tex = p.Uniform("uTex");
        w.eye = p.Uniform("uEye");
        w.eyeForward = p.Uniform("uEyeForward");
        w.fogColor = p.Uniform("uFogColor");
        w.fogRange = p.Uniform("uFogRange");
    }
    uSkyInvViewProj_ = skyProgram_.Uniform("uInvViewProj");
    uSkyTop_ = skyProgram_.Uniform("uSkyTop");
    uSkyHorizon_ = skyProgram_.Uniform("uSkyHorizon");
    uSkySunDir_ = skyProgram_.Uniform("uSunDir");
    uSkySunColor_ = skyProgram_.Uniform("uSunColor");
    uSkySunDisc_ = skyProgram_.Uniform("uSunDisc");
    // The sky's corners come from gl_VertexID, yet a core profile still wants a vertex array bound
    // for drawing, so this one stays empty.
    glGenVertexArrays(1, &skyVao_);
    uUiScreen_ = uiProgram_.Uniform("uScreen");
    uUiTex_ = uiProgram_.Uniform("uTex");
    uUiCoverage_ = uiProgram_.Uniform("uCoverage");

    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A std::string must not be built from null, so a missing name becomes an empty one. llvmpipe
    // and softpipe are Mesa's CPU rasterisers; finding either makes FinishFrame wait for the
    // drawing.
    const std::string gpuName = gpu ? gpu : "";
    softwareRasteriser_ = gpuName.find("llvmpipe") != std::string::npos ||
                          gpuName.find("softpipe") != std::string::npos;
    queries_ = GlHasGpuCounters();
    if (queries_) {
        // Two of each kind for alternate frames, so a result has a whole frame to arrive before
        // its query is used again.
        glGenQueries(2, timeQueries_);
        glGenQueries(2, sampleQueries_);
    }

    textures_.Init();
    glGenBuffers(1, &instanceVbo_);
    CreateMeshes();

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    // The vertex array records the attribute layout together with uiVbo_. FlushUi later refills
    // that same buffer, so the layout holds and DrawCanvases only has to bind the array.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    // A bound sampler overrides the wrapping and filtering stored in the texture, so one texture
    // can tile in the world and clamp in the UI.
    glGenSamplers(1, &repeatSampler_);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A mipmapped filter needs a full mip chain: a world texture without one is incomplete and
    // does not sample properly. The clamping sampler below reads the base level only.
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &clampSampler_);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // The error flag stays set until it is read, so this one check covers the setup calls above,
    // not just the last of them.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    ready_ = true;
    return true;
}

// Uploads one static mesh per kind, then the far ones. The order of the far array must match
// kFarSphere, kFarCylinder and kFarCapsule, since MeshForBand hands out those numbers as indices
// into meshes_.
void GlRenderer::CreateMeshes() {
    const MeshData far[kFarMeshes] = {GenerateMesh(MeshKind::Sphere, kFarSegments),
                                      GenerateMesh(MeshKind::Cylinder, kFarSegments),
                                      GenerateMesh(MeshKind::Capsule, kFarSegments)};
    for (int k = 0; k < kMeshKindCount + kFarMeshes; ++k) {
        const MeshData& data = k < kMeshKindCount ? ProceduralMesh(MeshKind(k)) : far[k - kMeshKindCount];
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 8);
        // Eight floats a vertex: position at 0, normal at 3, uv at 6. A missing normal points up
        // and a missing uv is zero, so the stride holds for shapes that lack them.
        for (size_t i = 0; i < data.positions.size(); ++i) {
            const Vec3& p = data.positions[i];
            Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3(0, 1, 0);
            Vec2 uv = i < data.uvs.size() ? data.uvs[i] : Vec2(0);
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        GpuMesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // The element buffer binding belongs to the vertex array, so it is made while m.vao is
        // bound and left in place.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                     GL_STATIC_DRAW);
        // A divisor of 1 moves the four matrix columns on once per instance instead of once per
        // vertex. Their pointers are left to DrawWorld, because each draw starts elsewhere in the
        // instance buffer.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(GLuint(3 + c));
            glVertexAttribDivisor(GLuint(3 + c), 1);
        }
        m.indexCount = int(data.indices.size());
    }
    glBindVertexArray(0);
}

// A zero or negative size makes Render fall back to the view's own.
void GlRenderer::SetFramebufferSize(int width, int height) {
    fbWidth_ = width;
    fbHeight_ = height;
}

void GlRenderer::FinishFrame() {
    // glFinish blocks until the picture is done, so on a CPU rasteriser the time measured around
    // this call includes the drawing.
    if (ready_ && softwareRasteriser_) glFinish();
}

// The slower side sets the pace: 6 ms of CPU and 14 ms of GPU go in as 14. The GPU figure is from
// at least two frames back.
void GlRenderer::NoteFrameTime(double cpuMs) { resolution_.NoteFrame(std::max(cpuMs, lastGpuMs_)); }

// Makes the target on first use and gives the same renderbuffers new storage when the size
// changes. A failure is remembered in sceneTargetFailed_, so it is neither tried nor logged again.
// Building leaves the default framebuffer bound, so the caller binds its target afterwards.
bool GlRenderer::EnsureSceneTarget(int width, int height) {
    if (sceneTargetFailed_) return false;
    if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return true;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Drawn at full resolution from then on.
        Log::Warning("The scaled 3D target could not be made; the world is drawn at full resolution");
        sceneTargetFailed_ = true;
        return false;
    }
    sceneWidth_ = width;
    sceneHeight_ = height;
    return true;
}

// The queries of the frame before last: by now the GPU is done with them.
void GlRenderer::ReadQueries() {
    // This is the slot the coming frame will reuse, so it has to be read before Render begins new
    // queries: frame 7 reads slot 1, last filled by frame 5.
    const int slot = int(frames_ % 2);
    if (!queries_ || !queryPending_[slot]) return;
    // The sample count ended before the time did, so it is ready when the time is.
    std::uint64_t ns = 0, samples = 0;
    // Still pending: the last figures stand, and Render reuses the slot, which drops this
    // measurement.
    if (!GlCounterResult(timeQueries_[slot], ns)) return;
    GlCounterResult(sampleQueries_[slot], samples);
    // Nanoseconds to milliseconds: 8,000,000 becomes 8.
    lastGpuMs_ = double(ns) / 1e6;
    lastPixels_ = double(samples);
    queryPending_[slot] = false;
}

void GlRenderer::Render(const RenderView& view) {
    // Cleared before the ready check, so the figures of an older frame never linger.
    stats_ = {};
    if (!ready_) return;
    const int width = fbWidth_ > 0 ? fbWidth_ : view.width;
    const int height = fbHeight_ > 0 ? fbHeight_ : view.height;
    ReadQueries();
    const int slot = int(frames_ % 2);
    if (queries_) GlBeginCounter(GlCounter::Time, timeQueries_[slot]);

    // The world (and the canvases behind it) at the 3D pass's scale, then scaled up.
    const float scale = view.hasCamera ? resolution_.scale() : 1.0f;
    // Rounded to whole pixels and never below one: 1366 x 768 at a scale of 0.7 gives 956 x 538.
    const int worldW = std::max(1, int(std::lround(float(width) * scale)));
    const int worldH = std::max(1, int(std::lround(float(height) * scale)));
    // At equal sizes the target is not even asked for. If it cannot be made, the world is drawn
    // straight to the window at full size, and the stats say so.
    const bool scaled = (worldW != width || worldH != height) && EnsureSceneTarget(worldW, worldH);
    stats_.worldWidth = scaled ? worldW : width;
    stats_.worldHeight = scaled ? worldH : height;
    stats_.worldScale = scaled ? float(worldW) / float(width) : 1.0f;

    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo_ : 0);
    glViewport(0, 0, stats_.worldWidth, stats_.worldHeight);
    // glClear obeys the write masks, so they are opened first; a mask left shut would keep last
    // frame's depth or colour.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The overdraw view adds a little light per layer, so it has to start from black.
    const Color clear = overdrawView_ && view.hasCamera ? Color::Black() : view.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    GlClearDepth(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<UiCanvasDraw> canvases = CollectUiDrawList();
    // These canvases write no depth, so whatever the world pass shades lands on top of them.
    DrawCanvases(canvases, true, width, height);
    if (view.hasCamera) {
        if (queries_) GlBeginCounter(GlCounter::Samples, sampleQueries_[slot]);
        DrawWorld(view);
        if (queries_) GlEndCounter(GlCounter::Samples);
    }
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Only colour is copied: a linear blit may not include depth, and the canvases that follow
        // do not test it.
        glBlitFramebuffer(0, 0, worldW, worldH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    DrawCanvases(canvases, false, width, height);

    if (queries_) {
        if (!view.hasCamera) {
            // An empty count, so the pair is read alike.
            GlBeginCounter(GlCounter::Samples, sampleQueries_[slot]);
            GlEndCounter(GlCounter::Samples);
        }
        // The time query encloses the sample query, which is why a finished time implies a
        // finished count.
        GlEndCounter(GlCounter::Time);
        queryPending_[slot] = true;
    }
    // These two come from an earlier frame, unlike the counts beside them.
    stats_.pixelsShaded = lastPixels_;
    stats_.gpuMs = lastGpuMs_;
    stats_.drawCalls = stats_.worldDrawCalls + stats_.uiDrawCalls;
    texts_.EndFrame();
    // Advanced last, so the slot stays the same from ReadQueries to the end of the frame.
    if (++frames_ % 120 == 0) textures_.Sweep();
}

// Works in three stages: gather draw ranges, upload the instances once, then walk the ranges
// twice, first opaque, then blended. The entries in draws_ are positions in instanceData_, so
// instances may only be appended once ranges are recorded.
void GlRenderer::DrawWorld(const RenderView& view) {
    // Every instance of the frame goes up in one buffer; each batch points into it.
    // Instances go nearest first and the ground after what stands on it, so the
    // depth test throws hidden fragments away before they are shaded: on a
    // software rasteriser that is most of the frame's cost.
    const Vec3 eye = view.cameraPosition;
    // glm indexes columns first, so these [i][2] entries are the third row. It points behind the
    // camera, hence the minus; depth then grows away from the eye.
    const Vec3 forward = -glm::normalize(Vec3(view.view[0][2], view.view[1][2], view.view[2][2]));
    // Pixels per metre of size at one metre of depth, on the screen's height.
    const float pixelsAtOne = view.projection[1][1] * 0.5f * float(std::max(1, fbHeight_ > 0 ? fbHeight_ : view.height));
    // Within a band the textured batches go first: they are the windows, lane
    // marks and crossings laid over walls and roads, so what they cover is not
    // shaded twice. Two programs, one switch between them.
    auto textured = [&](size_t i) { return TexturedBatch(view.batches[i]) ? 1 : 0; };
    // Indices are sorted because the view is const. The stable sort keeps the given order among
    // textured batches and among flat ones.
    batchOrder_.resize(view.batches.size());
    for (size_t i = 0; i < batchOrder_.size(); ++i) batchOrder_[i] = i;
    std::stable_sort(batchOrder_.begin(), batchOrder_.end(),
                     [&](size_t a, size_t b) { return textured(a) > textured(b); });
    // A batch spans the whole city, so each is drawn in distance bands, every
    // batch's near band before any far one: the walls near the camera hide the
    // blocks behind them whichever batch they are in. What lies flat on the
    // ground (the ground, roads, pavements, markings) goes after all of it,
    // the highest layer first, so each layer is shaded only where nothing
    // stands on it and nothing lies over it.
    instanceData_.clear();
    underlay_.clear();
    // One offset more than there are bands for each batch, so band n runs from entry n to entry n
    // + 1 and an empty band has equal ends.
    bandStart_.assign(view.batches.size() * (kBands + 1), 0);
    for (size_t bi : batchOrder_) {
        const RenderBatch& b = view.batches[bi];
        const MeshData& shape = ProceduralMesh(b.mesh);
        depthOrder_.clear();
        for (size_t i = 0; i < b.models.size(); ++i) {
            const Mat4& m = b.models[i];
            Vec3 d = Vec3(m[3]) - eye;
            const float depth = glm::dot(d, forward);
            // The longest axis sets the scale, so a thin pole is judged by its height, not its
            // width.
            const float diameter = 2 * shape.boundingRadius *
                                   std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
            // The first test keeps what is behind, around or close to the eye, where dividing by
            // depth means little. The second is size over depth without the division: with
            // pixelsAtOne at 935 (1080 high, projection scale 1.73), a thing 0.1 m across is
            // dropped beyond about 62 m, where 93.5 < 1.5 * depth.
            if (depth > diameter && diameter * pixelsAtOne < kMinPixels * depth) {
                ++stats_.tinySkipped;
                continue;
            }
            float top = 0;
            if (LiesOnGround(b.models[i], b.mesh, shape, &top))
                underlay_.push_back({top, glm::dot(d, d), bi, i});
            else
                depthOrder_.emplace_back(glm::dot(d, d), i);
        }
        // Nearest first; equal distances fall back to the instance index, so ties do not change
        // order from frame to frame.
        std::sort(depthOrder_.begin(), depthOrder_.end());
        size_t* bands = &bandStart_[bi * (kBands + 1)];
        size_t at = instanceData_.size() / kInstanceFloats;
        int band = 0;
        bands[0] = at;
        // A band's start is recorded when the first instance past the previous band's end turns
        // up. For a batch starting at 10 with distances of 5, 20 and 120 m the offsets become 10,
        // 11, 12, 12, 13: one instance in each of bands 0, 1 and 3, none in band 2.
        for (auto& [dist, i] : depthOrder_) {
            while (band < kBands - 1 && dist > kBandEnd[band] * kBandEnd[band]) bands[++band] = at;
            const float* f = glm::value_ptr(b.models[i]);
            instanceData_.insert(instanceData_.end(), f, f + kInstanceFloats);
            ++at;
        }
        while (band < kBands) bands[++band] = at;
    }
    draws_.clear();
    for (int band = 0; band < kBands; ++band)
        for (size_t bi : batchOrder_) {
            const size_t* bands = &bandStart_[bi * (kBands + 1)];
            // A band without instances makes no draw.
            if (bands[band + 1] > bands[band])
                draws_.push_back(
                    {bi, bands[band], bands[band + 1] - bands[band], MeshForBand(view.batches[bi].mesh, band)});
        }
    // The flat layers, highest first; a run of one batch's instances is one draw.
    std::sort(underlay_.begin(), underlay_.end(), [](const Underlay& a, const Underlay& b) {
        // A marking with its top at 0.02 goes before the road at 0.01, and the depth test then
        // rejects the road beneath it. At equal heights the nearer goes first.
        return a.top != b.top ? a.top > b.top : a.distance2 < b.distance2;
    });
    for (const Underlay& u : underlay_) {
        // The last draw grows only if it is of the same batch and ends exactly here in the buffer.
        // It may be a banded draw rather than a flat one; the shapes that count as flat use one
        // mesh in all bands, so the mesh still fits.
        const size_t at = instanceData_.size() / kInstanceFloats;
        const float* f = glm::value_ptr(view.batches[u.batch].models[u.instance]);
        instanceData_.insert(instanceData_.end(), f, f + kInstanceFloats);
        if (!draws_.empty() && draws_.back().batch == u.batch && draws_.back().start + draws_.back().count == at)
            ++draws_.back().count;
        else
            draws_.push_back({u.batch, at, 1, int(view.batches[u.batch].mesh)});
    }
    if (instanceData_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // New storage each frame lets the driver keep the old data for draws still reading it instead
    // of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    // The sky is drawn at depth 1.0, exactly the cleared value, so a plain less-than test would
    // reject it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our world is left-handed; the camera's view mirrors it into GL's right-handed
    // space, which turns counter-clockwise faces clockwise on screen.
    glFrontFace(glm::determinant(glm::mat3(view.view)) < 0 ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);

    // Built when first asked for: every program built at start-up delays the first frame.
    if (overdrawView_ && overdrawProgram_.id() == 0 && !overdrawFailed_) {
        // The failure is remembered, or the build would be tried and logged again every frame.
        overdrawFailed_ = !overdrawProgram_.Build("overdraw", kWorldVertex, kOverdrawFragment);
        if (!overdrawFailed_) uOdViewProj_ = overdrawProgram_.Uniform("uViewProj");
    }
    const bool overdraw = overdrawView_ && overdrawProgram_.id() != 0;
    if (overdraw) {
        // Each fragment that passes adds its layer; what the depth test throws away adds nothing.
        overdrawProgram_.Use();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glUniformMatrix4fv(uOdViewProj_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    } else {
        // Normalizing a zero vector gives NaN, so a light without direction shines straight down.
        Vec3 dir = glm::length(view.lightDirection) > 0 ? glm::normalize(view.lightDirection) : Vec3(0, -1, 0);
        const float li = view.lightIntensity;
        // Uniform values belong to a program, so both get the frame's values here and the draw
        // loop sets only what differs between batches.
        for (const WorldProgram& w : world_) {
            w.program.Use();
            glUniformMatrix4fv(w.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
            glUniform3f(w.lightDir, dir.x, dir.y, dir.z);
            glUniform3f(w.lightColor, view.lightColor.r * li, view.lightColor.g * li, view.lightColor.b * li);
            glUniform3f(w.ambient, view.ambientColor.r, view.ambientColor.g, view.ambientColor.b);
            SetAtmosphereUniforms(view, w);
            glUniform1i(w.tex, 0);
        }
    }
    // Null until the loop picks a program, since the last one set up above need not be the one the
    // first draw wants.
    const WorldProgram* current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    // DrawCanvases leaves its clamping sampler on this unit, so the tiling one is put back before
    // any world texture is read.
    glBindSampler(0, repeatSampler_);

    // Opaque batches first; then the sky where nothing stands; see-through ones
    // last, blended, without writing depth.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            if (view.hasAtmosphere && !overdraw) {
                DrawSky(view);
                // DrawSky has bound its own program. Without this reset the next draw could skip
                // Use and set its uniforms on the sky program.
                current = nullptr;
            }
            glEnable(GL_BLEND);
            // Alpha is blended with a factor of one so that an opaque target stays opaque: 0.5
            // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75. The overdraw
            // view keeps its additive blend.
            if (!overdraw) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (const BandDraw& draw : draws_) {
            const RenderBatch& b = view.batches[draw.batch];
            const size_t count = draw.count;
            const size_t start = draw.start;
            const Material* mat = b.material.get();
            // A batch without a material is drawn white and opaque, with its texture scale at one
            // and offset at zero.
            Color c = mat ? mat->color : Color::White();
            // Sorts each draw into exactly one pass: an alpha of 0.9995 still counts as opaque,
            // 0.99 is blended.
            if ((c.a < 0.999f) != (pass == 1)) continue;

            const GpuMesh& mesh = meshes_[draw.mesh];
            glBindVertexArray(mesh.vao);
            // glVertexAttribPointer records the buffer bound at that moment, so this comes first.
            // Moving the pointers to the range's start stands in for a base instance, which ES 3.0
            // and GL 3.3 lack: for start 12, column 1 begins at byte (12 * 16 + 4) * 4 = 784.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            for (int col = 0; col < 4; ++col)
                glVertexAttribPointer(
                    GLuint(3 + col), 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                    reinterpret_cast<void*>((start * kInstanceFloats + size_t(col) * 4) * sizeof(float)));
            glBindTexture(GL_TEXTURE_2D, textures_.Get(mat ? mat->mainTexture : nullptr));
            Vec2 scale = mat ? mat->mainTextureScale : Vec2(1), offset = mat ? mat->mainTextureOffset : Vec2(0);
            if (!overdraw) {
                const WorldProgram& w = world_[TexturedBatch(b) ? 0 : 1];
                if (&w != current) {
                    w.program.Use();
                    current = &w;
                }
                glUniform4f(w.texSt, scale.x, scale.y, offset.x, offset.y);
                glUniform4f(w.color, c.r, c.g, c.b, c.a);
                // A channel above 1 marks the colour as self-lit; the margin keeps plain white
                // out.
                glUniform1f(w.glow, std::max({c.r, c.g, c.b}) > 1.001f ? 1.0f : 0.0f);
                glUniform1f(w.alpha, c.a);
            }
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
            ++stats_.worldDrawCalls;
            stats_.instances += int(count);
            stats_.triangles += mesh.indexCount / 3 * int(count);
        }
    }
    // glDepthMask and blending were changed by the second pass; leaving them so would carry over
    // into whatever is drawn next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Decides whether an instance joins the flat layers drawn last. For opaque things a wrong answer
// costs only shading time, since the depth test settles what is seen. top is meaningful only when
// this returns true.
bool GlRenderer::LiesOnGround(const Mat4& model, MeshKind mesh, const MeshData& shape, float* top) {
    // World height of the shape's local top: a box with bounds of half a unit either way, scaled
    // to 0.1 in y and placed at 0.05, tops out at 0.05 + 0.5 * 0.1 = 0.1.
    const float flatY = model[3].y + shape.boundsMax.y * model[1].y;
    if (mesh == MeshKind::Grid || mesh == MeshKind::Plane) {
        *top = flatY;
        return true;
    }
    if (mesh != MeshKind::Box) return false;
    // Upright, thin, wide, and low: a slab on the ground.
    const float up = glm::length(Vec3(model[1]));
    // model[1].y over up is the cosine of the tilt, so 0.99 allows about 8 degrees. A box squashed
    // to zero height, or upside down, is turned away.
    if (up <= 0 || model[1].y < 0.99f * up) return false;
    const float thick = up * (shape.boundsMax.y - shape.boundsMin.y);
    const float wide = std::max(glm::length(Vec3(model[0])) * (shape.boundsMax.x - shape.boundsMin.x),
                                glm::length(Vec3(model[2])) * (shape.boundsMax.z - shape.boundsMin.z));
    *top = flatY;
    // A slab 0.1 m thick and 20 m long passes if its top is under half a metre; one 6 m long does
    // not.
    return thick < 0.3f && wide >= 8.0f && flatY < 0.5f;
}

// A texture with no width or height counts as none. DrawWorld asks this both when sorting batches
// and when choosing the program, so the two agree.
bool GlRenderer::TexturedBatch(const RenderBatch& b) {
    const Material* mat = b.material.get();
    return mat && mat->mainTexture && mat->mainTexture->width() > 0 && mat->mainTexture->height() > 0;
}

void GlRenderer::SetAtmosphereUniforms(const RenderView& view, const WorldProgram& w) {
    glUniform3f(w.eye, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    // The view looks down its -z: the third row of the view matrix, negated.
    const Vec3 forward = -glm::normalize(Vec3(view.view[0][2], view.view[1][2], view.view[2][2]));
    glUniform3f(w.eyeForward, forward.x, forward.y, forward.z);
    const Atmosphere& a = view.atmosphere;
    const float span = a.fogEnd - a.fogStart;
    // Guards the division below. Without fog the scale is 0, which makes vFog 0 everywhere. With
    // fog from 50 to 250 the scale is 0.005, so a point at depth 150 gets (150 - 50) * 0.005 =
    // 0.5.
    const bool fog = view.hasAtmosphere && span > 0.01f;
    glUniform3f(w.fogColor, a.fogColor.r, a.fogColor.g, a.fogColor.b);
    glUniform2f(w.fogRange, fog ? a.fogStart : 0.0f, fog ? 1.0f / span : 0.0f);
}

// Runs between the opaque and blended passes and relies on the depth test DrawWorld has set up.
// Culling and depth writes are put back; the program and vertex array are not, so the caller must
// bind its own again.
void GlRenderer::DrawSky(const RenderView& view) {
    const Atmosphere& a = view.atmosphere;
    skyProgram_.Use();
    // Rotation only: the sky is at infinity and must not move with the eye.
    Mat4 rotation = view.view;
    rotation[3] = Vec4(0, 0, 0, 1);
    // The inverse lets the vertex shader turn screen corners back into world directions, as the
    // far point minus the near one.
    Mat4 inv = glm::inverse(view.projection * rotation);
    glUniformMatrix4fv(uSkyInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(uSkyTop_, a.skyTop.r, a.skyTop.g, a.skyTop.b);
    glUniform3f(uSkyHorizon_, a.skyHorizon.r, a.skyHorizon.g, a.skyHorizon.b);
    // The light's direction runs away from the sun, so it is negated. Without one the sun stands
    // overhead, matching the straight-down light of DrawWorld.
    Vec3 toSun = glm::length(view.lightDirection) > 0 ? -glm::normalize(view.lightDirection) : Vec3(0, 1, 0);
    glUniform3f(uSkySunDir_, toSun.x, toSun.y, toSun.z);
    glUniform3f(uSkySunColor_, view.lightColor.r, view.lightColor.g, view.lightColor.b);
    glUniform1f(uSkySunDisc_, a.sunDisc);
    glDepthMask(GL_FALSE);
    // The sky triangle runs counter-clockwise, so with clockwise front faces, as a mirrored view
    // sets them, it would be culled.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which together cover
    // the whole screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.worldDrawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Draws either the ScreenSpaceCamera canvases or all the others, so Render's two calls cover each
// canvas once. With no depth test, list order decides what lies on top.
void GlRenderer::DrawCanvases(const std::vector<UiCanvasDraw>& canvases, bool cameraCanvases, int width, int height) {
    bool any = false;
    for (const UiCanvasDraw& c : canvases) any |= (c.renderMode == RenderMode::ScreenSpaceCamera) == cameraCanvases;
    // With no canvas of this sort the GL state is left as it was.
    if (!any) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram_.Use();
    glUniform2f(uUiScreen_, float(width), float(height));
    glUniform1i(uUiTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Clamping keeps the edge of an image from blending with its opposite side.
    glBindSampler(0, clampSampler_);
    glBindVertexArray(uiVao_);
    for (const UiCanvasDraw& c : canvases) {
        if ((c.renderMode == RenderMode::ScreenSpaceCamera) != cameraCanvases) continue;
        for (const UiDrawItem& item : c.items) DrawUiItem(item);
    }
    // The last run of quads is still queued and has to go out while the program, blending and
    // vertex array are set.
    FlushUi();
    glBindVertexArray(0);
    // Depth testing and culling stay off; DrawWorld turns both on for itself.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// An image becomes one quad and a text one quad per glyph, all through PushQuad, so neighbouring
// items that share a texture end up in one draw.
void GlRenderer::DrawUiItem(const UiDrawItem& item) {
    if (item.kind == UiDrawKind::Image) {
        PushQuad(textures_.Get(item.texture), false, item.drawRect, item.uv, item.color);
        return;
    }
    // Sizes are whole pixels and never below one: 0.4 would otherwise round to 0.
    const int px = std::max(1, int(std::lround(item.fontPixels)));
    const Rect& r = item.drawRect;
    const TextAlign align = HorizontalOf(item.alignment);
    const GlText t = texts_.Get(item.text, px, item.bold, std::max(1, int(std::floor(r.width))), align);
    if (!t.texture) return;
    // Whole pixels keep the glyphs sharp.
    float x = r.x;
    // Half the spare width goes on the left: text 61 wide in a rectangle 100 wide at x 20 starts
    // at 39.5, which is rounded to 40 below.
    if (align == TextAlign::Center) x = r.x + (r.width - float(t.width())) * 0.5f;
    else if (align == TextAlign::Right) x = r.xMax() - float(t.width());
    const float v = VerticalOf(item.alignment);
    // v is the share of the spare height left beneath the text: in a rectangle 50 high at y 10,
    // text 20 high sits at 10 + 30 * 0.5 = 25 when centred.
    const float y = r.y + (r.height - float(t.height())) * v;
    // The layout runs top down from the block's top; the UI's y runs up.
    const float left = std::round(x), top = std::round(y) + float(t.height());
    const float iw = 1.0f / float(t.atlasWidth), ih = 1.0f / float(t.atlasHeight);
    for (const GlyphQuad& q : t.layout->quads) {
        // q.y counts down from the top, while a Rect starts at its lower edge: with top at 45, q.y
        // 3 and q.h 10, the quad starts at 45 - 13 = 32.
        Rect quad{left + float(q.x), top - float(q.y + q.h), float(q.w), float(q.h)};
        // Atlas rows count downwards as well, so v starts at the glyph's last row and the height
        // is negative; otherwise the letters would stand on their heads.
        Rect uv{float(q.u) * iw, float(q.v + q.h) * ih, float(q.w) * iw, -float(q.h) * ih};
        PushQuad(t.texture, true, quad, uv, item.color);
    }
}

void GlRenderer::PushQuad(unsigned texture, bool coverage, const Rect& rect, const Rect& uv, const Color& c) {
    // The flush comes before the two fields change, because FlushUi draws the queued quads with
    // the texture and mode they hold.
    if (texture != uiTexture_ || coverage != uiCoverage_) FlushUi();
    uiTexture_ = texture;
    uiCoverage_ = coverage;
    const float x0 = rect.x, y0 = rect.y, x1 = rect.xMax(), y1 = rect.yMax();
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
        d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    // Two triangles sharing the diagonal from a, the lower left corner, to d, the upper right.
    // There is no index buffer, so those two corners are stored twice.
    uiVertices_.insert(uiVertices_.end(), {a, b, d, a, d, e});
}

// Draws the queued quads in one call and empties the queue. It counts on DrawCanvases having bound
// the UI program, sampler and vertex array. An empty queue returns at once, so the first quad of a
// pass makes no stray draw.
void GlRenderer::FlushUi() {
    if (uiVertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, uiTexture_);
    glUniform1f(uUiCoverage_, uiCoverage_ ? 1.0f : 0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(uiVertices_.size()));
    ++stats_.uiDrawCalls;
    stats_.triangles += int(uiVertices_.size() / 3);
    // clear keeps the vector's capacity, so later runs reuse the memory.
    uiVertices_.clear();
}

}  // namespace k9::platform
