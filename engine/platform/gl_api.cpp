#include "engine/platform/gl_api.h"

#include <epoxy/gl.h>

namespace k9::platform {

bool GlIsEs() { return !epoxy_is_desktop_gl(); }

std::string GlShaderPreamble() {
    if (GlIsEs()) return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

void GlClearDepth(float depth) {
    if (GlIsEs()) glClearDepthf(depth);
    else glClearDepth(double(depth));
}

}  // namespace k9::platform
