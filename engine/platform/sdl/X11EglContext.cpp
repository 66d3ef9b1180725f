/*
 * Builds a GL context directly on EGL and Xlib, first on an offscreen pbuffer and later on a real
 * X window. The calls go in order: Offered, Connect, Create, then BindWindow once the window
 * exists. The visual read in Connect ties them together: Create picks an EGL configuration for it,
 * and BindWindow turns away a window that has another. A step that fails leaves its handles in the
 * object for the destructor to release. Without HEXWAY_X11_EGL, stubs take the place of all this
 * and report failure.
 */
#include "engine/platform/sdl/X11EglContext.h"

#ifdef HEXWAY_X11_EGL
#include <X11/Xlib.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/sdl/GlDrivers.h"
#endif

namespace engine::sdl {

#ifdef HEXWAY_X11_EGL

namespace {

Display* X(void* display) {
    return static_cast<Display*>(display);
}

// eglGetError returns the calling thread's last error and resets it, so this must run right after
// the failed step, before any other EGL call. The result reads like "eglBindAPI failed (EGL error
// 0x3008)". The buffer is large enough: "0x", at most 8 hex digits and the terminator take 11 of
// the 16 bytes.
std::string EglError(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

// The first configuration for `visual` with the window's colour, depth and stencil bits and no
// multisampling (the renderer draws into a multisampled picture of its own).
EGLConfig FindConfig(EGLDisplay display, VisualID visual, bool gles) {
    // Both surface bits are needed because one configuration serves the pbuffer first and the
    // window later. The colour, depth and stencil sizes are minimums, so EGL may return
    // configurations with more bits.
    const EGLint ask[] = {EGL_SURFACE_TYPE,
                          EGL_WINDOW_BIT | EGL_PBUFFER_BIT,
                          EGL_RENDERABLE_TYPE,
                          gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                          EGL_RED_SIZE,
                          8,
                          EGL_GREEN_SIZE,
                          8,
                          EGL_BLUE_SIZE,
                          8,
                          EGL_DEPTH_SIZE,
                          24,
                          EGL_STENCIL_SIZE,
                          8,
                          EGL_SAMPLE_BUFFERS,
                          0,
                          EGL_NONE};
    EGLint count = 0;
    // The first call only counts the matches, the second fills the array and sets `count` to the
    // number written.
    if (!eglChooseConfig(display, ask, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(display, ask, configs.data(), count, &count)) return nullptr;
    // eglChooseConfig does not filter by X visual, so each match is compared here. Without this, a
    // configuration could be chosen whose surfaces do not fit the window.
    for (EGLint i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &id) &&
            static_cast<VisualID>(id) == visual)
            return configs[i];
    }
    return nullptr;
}

}  // namespace

bool X11EglContext::Offered() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An unset and an empty DISPLAY both mean no X server.
    if (!display || !*display) return false;
    // SDL takes the driver's name in any case, and a list of names tried in order.
    if (driver && *driver &&
        (strncasecmp(driver, "x11", 3) != 0 || (driver[3] && driver[3] != ',')))
        return false;
    // Two threads talk to the X server from here on: this one through SDL, the context's
    // thread through its own connection.
    return XInitThreads() != 0;
}

std::unique_ptr<X11EglContext> X11EglContext::Connect(std::string& error) {
    std::unique_ptr<X11EglContext> c(new X11EglContext());
    // A null name makes Xlib use DISPLAY, the variable that Offered looked at.
    c->xdisplay_ = XOpenDisplay(nullptr);
    if (!c->xdisplay_) {
        error = "the X display does not open";
        return nullptr;
    }
    Display* x = X(c->xdisplay_);
    c->visual_ = XVisualIDFromVisual(DefaultVisual(x, DefaultScreen(x)));
    return c;
}

bool X11EglContext::Create(bool gles, glm::ivec2 size, std::string& error) {
    gles_ = gles;
    // Asked without a display, this looks at EGL's client extensions, so it can run before any
    // display is initialised.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_x11")) {
        error = "EGL has no X11 platform";
        return false;
    }
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_X11_EXT, xdisplay_, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
        // A null display_ tells the destructor to skip all EGL teardown, as there is no
        // initialised display to terminate.
        display_ = nullptr;
        error = EglError("eglInitialize");
        return false;
    }
    // eglCreateContext makes a context for whichever API is bound on the calling thread, so the
    // binding has to come first.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = EglError("eglBindAPI");
        return false;
    }
    config_ = FindConfig(display_, visual_, gles);
    if (!config_) {
        error = "no EGL configuration for the screen's visual";
        return false;
    }
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION_KHR,
                           3,
                           EGL_CONTEXT_MINOR_VERSION_KHR,
                           3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT_KHR,
                           EGL_CONTEXT_FLAGS_KHR,
                           EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE_BIT_KHR,
                           EGL_NONE};
    const EGLint es3[] = {EGL_CONTEXT_MAJOR_VERSION_KHR, 3, EGL_CONTEXT_MINOR_VERSION_KHR, 0,
                          EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, gles ? es3 : core);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        error = EglError(gles ? "an OpenGL ES 3.0 context" : "an OpenGL 3.3 context");
        return false;
    }
    // Zero or negative sides become 1: a size of 0 x 600 asks for a 1 x 600 surface.
    const EGLint extent[] = {EGL_WIDTH, size.x > 0 ? size.x : 1, EGL_HEIGHT,
                             size.y > 0 ? size.y : 1, EGL_NONE};
    offscreen_ = eglCreatePbufferSurface(display_, config_, extent);
    if (offscreen_ == EGL_NO_SURFACE) {
        offscreen_ = nullptr;
        error = EglError("the offscreen surface");
        return false;
    }
    if (!MakeCurrent()) {
        error = EglError("eglMakeCurrent");
        return false;
    }
    // The driver is loaded and the context current by now, as both this call and the version query
    // below require.
    KeepGlDriversLoaded();
    glVersion_ = epoxy_gl_version();
    // The version is major * 10 + minor, so ES 3.0 gives 30 and passes, while 2.1 gives 21 and is
    // refused.
    if (glVersion_ < 30) {
        error = "the GL context reports version " + std::to_string(glVersion_) +
                " (3.0 or later needed)";
        return false;
    }
    return true;
}

// The order matters: the context is released from this thread first, then the surfaces and the
// context go, then the EGL display. The X connection closes last because the EGL display was
// created on it. The null checks cover an object whose Create stopped partway or was never called.
X11EglContext::~X11EglContext() {
    if (display_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (window_) eglDestroySurface(display_, window_);
        if (offscreen_) eglDestroySurface(display_, offscreen_);
        if (context_) eglDestroyContext(display_, context_);
        eglTerminate(display_);
        eglReleaseThread();
    }
    if (xdisplay_) XCloseDisplay(X(xdisplay_));
}

// The window is looked up over this object's own X connection, not SDL's; window ids are valid
// across the whole X server.
bool X11EglContext::BindWindow(unsigned long window, std::string& error) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(X(xdisplay_), window, &attributes)) {
        error = "the window's attributes cannot be read";
        return false;
    }
    const VisualID visual = XVisualIDFromVisual(attributes.visual);
    if (!context_ || visual != visual_) {
        error = context_ ? "the window's visual " + std::to_string(visual) +
                               " is not the context's " + std::to_string(visual_)
                         : "no context was made";
        return false;
    }
    EGLSurface surface = eglCreateWindowSurface(display_, config_, window, nullptr);
    if (surface == EGL_NO_SURFACE) {
        error = EglError("the window's surface");
        return false;
    }
    // The new surface is tried before any field changes. On failure it is destroyed and the
    // context stays with its offscreen surface.
    if (!eglMakeCurrent(display_, surface, surface, context_)) {
        // The error text is taken before eglDestroySurface, which would overwrite the EGL error.
        error = EglError("eglMakeCurrent on the window");
        eglDestroySurface(display_, surface);
        return false;
    }
    window_ = surface;
    // The pbuffer goes only now that the context is current on the window and no longer draws into
    // it. From here window_ is set, and MakeCurrent and SwapBuffers use it.
    eglDestroySurface(display_, offscreen_);
    offscreen_ = nullptr;
    return true;
}

bool X11EglContext::MakeCurrent() {
    EGLSurface surface = window_ ? window_ : offscreen_;
    return eglMakeCurrent(display_, surface, surface, context_) == EGL_TRUE;
}

bool X11EglContext::ReleaseContext() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

// Before a window is bound there is nothing to present, so the call does nothing.
void X11EglContext::SwapBuffers() {
    if (window_) eglSwapBuffers(display_, window_);
}

// EGL applies the interval to the surface current on the calling thread, so call this after
// BindWindow or MakeCurrent.
bool X11EglContext::SetSwapInterval(int interval) {
    return eglSwapInterval(display_, interval) == EGL_TRUE;
}

void X11EglContext::EndThread() {
    eglReleaseThread();
}

#else  // a build without X11 (the browser's): the window always makes its own context

// A caller that asks here first learns that it has to open its context through SDL. The other
// stubs fail with a message or false, so callers compile without checks for X11.
bool X11EglContext::Offered() {
    return false;
}
std::unique_ptr<X11EglContext> X11EglContext::Connect(std::string& error) {
    error = "this build has no X11";
    return nullptr;
}
bool X11EglContext::Create(bool, glm::ivec2, std::string& error) {
    error = "this build has no X11";
    return false;
}
// Connect returns no object in this build, so there are no handles to release.
X11EglContext::~X11EglContext() = default;
bool X11EglContext::BindWindow(unsigned long, std::string& error) {
    error = "this build has no X11";
    return false;
}
bool X11EglContext::MakeCurrent() {
    return false;
}
bool X11EglContext::ReleaseContext() {
    return false;
}
void X11EglContext::SwapBuffers() {}
bool X11EglContext::SetSwapInterval(int) {
    return false;
}
void X11EglContext::EndThread() {}

#endif

}  // namespace engine::sdl
