#pragma once
// The OpenGL entry points: epoxy on the desktop, which loads whichever of GL
// and GLES the context speaks; the browser has WebGL 2 behind the GLES 3 headers.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
