// Compiling and linking a GLES program from its two sources, with a log that names the failing stage.
#include "platform/render/gles3/program_link.h"

#include <GLES3/gl3.h>

namespace cubi::render {

namespace {

// Compiles the vertex and the fragment source one after the other, then links both into one
// program. Each failing step writes the log, deletes the GL objects made so far and returns 0, so
// a caller only ever owns a finished program. On success the log is left as it was.
GLuint CompileShader(GLenum type, const char* src, const std::string& name, std::string& log) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        log = name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned LinkProgram(const char* vs, const char* fs, const std::string& name, std::string& log) {
    GLuint v = CompileShader(GL_VERTEX_SHADER, vs, name, log);
    if (!v) return 0;
    GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, name, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps a shader alive while it is attached to a program, so these calls only flag both for
    // deletion. They go when the program does, and neither path below has to free them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
        log = name + " program: " + buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace cubi::render
