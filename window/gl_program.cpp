/*
 * Compiles a vertex and a fragment source, links them and returns the program in a move-only owner
 * that deletes it. A failed step frees the GL objects made before it and returns the driver's log
 * as the error.
 */
#include "window/gl_program.h"

#include <epoxy/gl.h>

#include <utility>

namespace window {

namespace {
engine::Result<GLuint> compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return engine::fail(std::string("shader does not compile: ") + log);
}
}  // namespace

engine::Result<GlProgram> GlProgram::build(const char* vertexSource, const char* fragmentSource) {
    auto vertex = compile(GL_VERTEX_SHADER, vertexSource);
    if (!vertex) return engine::fail(vertex.error());
    auto fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fragment) {
        glDeleteShader(*vertex);
        return engine::fail(fragment.error());
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion and frees it with the program, so neither
    // outcome of the link has shaders left to clean up.
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        return engine::fail(std::string("shaders do not link: ") + log);
    }
    return GlProgram(program);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // The swap hands the old program to `other`, whose destructor deletes it; moving onto itself
    // changes nothing.
    std::swap(name_, other.name_);
    return *this;
}

GlProgram::~GlProgram() {
    if (name_) glDeleteProgram(name_);
}

// An unknown or unused uniform gives -1, which the glUniform calls silently ignore.
int GlProgram::uniform(const char* uniformName) const { return glGetUniformLocation(name_, uniformName); }

}  // namespace window
