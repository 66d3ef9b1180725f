/*
 * Turns GLSL text into a linked GL program and looks after its lifetime. Build sends each stage
 * through Compile, which puts the dialect line from ShaderHeader and the caller's defines in front
 * of the body, then links the two stages. A failure at either step is logged with the text from
 * InfoLog and leaves program_ at 0, the value that also marks an empty or moved-from shader. The
 * dialect is read from the current context, so one must be current before Build runs.
 */
#include "engine/gl/GlShader.h"

#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null. With no log it is 0, and one zero byte still gives a
    // valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum stage, std::string_view name, std::string_view defines,
               std::string_view source) {
    // Goes first because GLSL accepts a #version line only ahead of all other code.
    const std::string header = ShaderHeader();
    // An empty view's data() may be null, which the driver takes for a missing string.
    const char* parts[3] = {header.data(), defines.empty() ? "" : defines.data(),
                            source.empty() ? "" : source.data()};
    // Explicit lengths, since a string_view need not end in a null.
    const GLint lengths[3] = {static_cast<GLint>(header.size()), static_cast<GLint>(defines.size()),
                              static_cast<GLint>(source.size())};
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 3, parts, lengths);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader " + std::string(name) +
                   (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + InfoLog(s, false));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

bool IsEs() {
    return !epoxy_is_desktop_gl();
}

std::string ShaderHeader() {
    if (IsEs())
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

GlShader::GlShader(GlShader&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

bool GlShader::Build(std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource, std::string_view defines) {
    // The old program goes before the new one is tried, so a failed rebuild leaves nothing to draw
    // with.
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    const GLuint vs = Compile(GL_VERTEX_SHADER, name, defines, vertexSource);
    // After a failed vertex stage the fragment stage is skipped, so one error is logged and only
    // vs can need deleting below.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, name, defines, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program goes, so both can be released here
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader " + std::string(name) + " does not link: " + InfoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

}  // namespace engine::gl
