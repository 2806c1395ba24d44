#pragma once
// The few places OpenGL 3.3 core and OpenGL ES 3.0 differ, kept together so
// the renderer and its shaders are written once for both. Each call looks at
// the context that is current.
#include <cstdint>
#include <string>

namespace k9::platform {

// True on an OpenGL ES context.
bool GlIsEs();
// The context's version as major * 10 + minor (33, 30...).
int GlVersion();
// The version line and precision defaults put before every shader body.
std::string GlShaderPreamble();
// glClearDepth takes a double on desktop GL and does not exist on ES.
void GlClearDepth(float depth);

// GPU time and sample counts come from queries desktop GL has and ES 3.0 and
// WebGL 2 lack; there GlHasGpuCounters() is false and the calls do nothing.
enum class GlCounter { Time, Samples };
bool GlHasGpuCounters();
void GlBeginCounter(GlCounter counter, unsigned query);
void GlEndCounter(GlCounter counter);
// The query's result once the GPU has it; false while it is still pending.
bool GlCounterResult(unsigned query, std::uint64_t& value);

}  // namespace k9::platform
