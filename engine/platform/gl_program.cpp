/*
 * Builds a GL program from two shader bodies, putting the same preamble before both, and logs the
 * driver's message when a stage or the link fails. A fresh object keeps program_ at zero after a
 * failed build, which the destructor takes as nothing to delete.
 */
#include "engine/platform/gl_program.h"

#include "engine/platform/gl.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/gl_api.h"

namespace k9::platform {

namespace {

unsigned Compile(const char* name, GLenum stage, const std::string& source) {
    unsigned shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the closing zero. One byte at least is kept, so log.data() is
        // an empty string when the driver has no message.
        std::vector<char> log(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        Log::Error("Shader {} ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

std::string GlProgram::Preamble() { return GlShaderPreamble(); }

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody) {
    const std::string pre = Preamble();
    unsigned vs = Compile(name, GL_VERTEX_SHADER, pre + vertexBody);
    unsigned fs = Compile(name, GL_FRAGMENT_SHADER, pre + fragmentBody);
    // Both stages are compiled before this check, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // While attached, the shaders are only marked for deletion; they go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::Error("Shader {} does not link: {}", name, log);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(program_); }

// Gives -1 for a name the linked program does not use; glUniform calls ignore that location.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace k9::platform
