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

}  // namespace k9::platform
