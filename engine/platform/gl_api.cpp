/*
 * Picks between desktop GL and GLES at compile time for the browser and at run time through epoxy
 * elsewhere, so on the desktop a context must be current before these are called. Where GPU
 * counters are lacking, the query functions issue no GL calls.
 */
#include "engine/platform/gl_api.h"

#include "engine/platform/gl.h"

namespace k9::platform {

#if defined(__EMSCRIPTEN__)
bool GlIsEs() { return true; }
int GlVersion() { return 30; }  // WebGL 2 is OpenGL ES 3.0
#else
bool GlIsEs() { return !epoxy_is_desktop_gl(); }
int GlVersion() { return epoxy_gl_version(); }
#endif

std::string GlShaderPreamble() {
    // GLSL wants the version line first in the source, so a shader body has to follow this text.
    if (GlIsEs()) return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

void GlClearDepth(float depth) {
#if defined(__EMSCRIPTEN__)
    glClearDepthf(depth);
#else
    if (GlIsEs()) glClearDepthf(depth);
    else glClearDepth(double(depth));
#endif
}

#if defined(__EMSCRIPTEN__)
bool GlHasGpuCounters() { return false; }
void GlBeginCounter(GlCounter, unsigned) {}
void GlEndCounter(GlCounter) {}
bool GlCounterResult(unsigned, std::uint64_t&) { return false; }
#else
namespace {
GLenum CounterTarget(GlCounter counter) { return counter == GlCounter::Time ? GL_TIME_ELAPSED : GL_SAMPLES_PASSED; }
}  // namespace

bool GlHasGpuCounters() { return !GlIsEs(); }
void GlBeginCounter(GlCounter counter, unsigned query) {
    if (GlHasGpuCounters()) glBeginQuery(CounterTarget(counter), query);
}
void GlEndCounter(GlCounter counter) {
    if (GlHasGpuCounters()) glEndQuery(CounterTarget(counter));
}
bool GlCounterResult(unsigned query, std::uint64_t& value) {
    if (!GlHasGpuCounters()) return false;
    GLuint available = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    // Asking for a result that is not available would make the CPU wait for the GPU; value is left
    // untouched instead.
    if (!available) return false;
    GLuint64 result = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &result);
    value = result;
    return true;
}
#endif

}  // namespace k9::platform
