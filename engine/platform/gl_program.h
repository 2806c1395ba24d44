#pragma once
// A linked GLSL program. Sources are written once in the subset OpenGL ES 3.0
// and desktop GL 3.3 share; only the version line (and ES precision) differs.
#include <string>

namespace k9::platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages; on failure logs the compiler's message and returns false.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

    // Version line and defaults for the context that is current.
    static std::string Preamble();

private:
    unsigned program_ = 0;
};

}  // namespace k9::platform
