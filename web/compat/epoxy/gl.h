#pragma once
// The browser's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0, whose entry points Emscripten
// links directly, so the GL code includes <epoxy/gl.h> on both platforms and gets ES 3.0 here.
#include <GLES3/gl3.h>

#include <stdbool.h>
#include <stdio.h>
#include <string.h>

// Major * 10 + minor of the current context: "OpenGL ES 3.0 (WebGL 2.0 ...)" is 30.
static inline int epoxy_gl_version(void) {
    const char* version = (const char*)glGetString(GL_VERSION);
    int major = 0, minor = 0;
    if (!version || sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

static inline bool epoxy_is_desktop_gl(void) {
    return false;
}

static inline bool epoxy_has_gl_extension(const char* extension) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
        if (name && strcmp(name, extension) == 0) return true;
    }
    return false;
}
