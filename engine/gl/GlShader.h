#pragma once
// One GLSL source for both targets: shaders are written without a #version line in the common
// subset of GLSL 3.30 core and GLSL ES 3.00 (layout locations, in / out, texture()), and the
// header for the current context's dialect is put in front of them here.
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine::gl {

// True when the current context is OpenGL ES (the web build, or a desktop asked for ES 3.0).
bool IsEs();
// "#version 330 core" or "#version 300 es" with default precisions; ends with a newline.
std::string ShaderHeader();

// A linked program. Move-only; the GL object is deleted with it (a context must be current).
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(GlShader&& other) noexcept;
    GlShader& operator=(GlShader&& other) noexcept;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; on failure logs one error naming `name` with the driver's message and
    // leaves the shader empty. `defines` ("#define X 1\n" lines) go between header and source.
    bool Build(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, std::string_view defines = {});

    explicit operator bool() const { return program_ != 0; }
    GLuint program() const { return program_; }
    void Use() const { glUseProgram(program_); }
    // -1 when the program has no such active uniform (setting -1 is a no-op in GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace engine::gl
