#pragma once
// A GL context made before the game's window exists. Loading the GL driver is most of the
// window's opening (Mesa's software rasteriser: the driver library, LLVM's relocation and its
// threads, 50-100 ms), and the renderer's programs can only be compiled after it. So on an X
// display this context is made on a thread of its own, over its own connection to the X server,
// and current on a small offscreen surface in the format of the screen's windows, while the main
// thread opens the window and builds the scene; once the window is there it takes the window's
// surface and presents into it. The window is made with the context's X visual (a context takes
// only surfaces of its own configuration); where it cannot take the window, BindWindow refuses
// and the caller opens a context the ordinary way.
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine::sdl {

class X11EglContext {
public:
    // Whether the window will be an X window this context can present into: a display named in
    // DISPLAY and SDL's video driver unchosen or x11. Makes no connection; call it before any
    // thread opens one.
    static bool Offered();
    // Connects to the display (a millisecond or two: no driver yet), for the window to learn
    // its visual before it opens. nullptr with `error` when the display does not open.
    static std::unique_ptr<X11EglContext> Connect(std::string& error);
    // The X visual the context is made for and the window must be made with: the screen's.
    unsigned long visual() const { return visual_; }
    // On the thread that will draw first (the connection moves to it): loads the driver, makes
    // an OpenGL 3.3 core context (OpenGL ES 3.0 with `gles`) and makes it current on an
    // offscreen surface of `size` pixels. False with `error` saying which step failed.
    bool Create(bool gles, glm::ivec2 size, std::string& error);
    ~X11EglContext();
    X11EglContext(const X11EglContext&) = delete;
    X11EglContext& operator=(const X11EglContext&) = delete;

    // The context takes the X window `window` as its surface and is current on it on the calling
    // thread (it must not be current on any other). False with `error` when the window was not
    // made with the context's visual; the context is then as it was.
    bool BindWindow(unsigned long window, std::string& error);
    bool bound() const { return window_ != nullptr; }
    // On the window once bound, else on the offscreen surface. A context is current on one
    // thread at a time.
    bool MakeCurrent();
    bool ReleaseContext();
    void SwapBuffers();
    // 1: each swap waits for the display; 0: it does not. False when the driver refuses.
    bool SetSwapInterval(int interval);
    bool IsGles() const { return gles_; }
    // Major * 10 + minor of the context.
    int GlVersion() const { return glVersion_; }
    // A thread that used a context frees its EGL state before it ends.
    static void EndThread();

private:
    X11EglContext() = default;
    // The handles (none in a build without X11, where nothing makes a context this way).
    [[maybe_unused]] void* xdisplay_ = nullptr;  // Display*: this context's own connection
    [[maybe_unused]] void* display_ = nullptr;   // EGLDisplay
    // EGLConfig of the context, its surfaces and the window's visual
    [[maybe_unused]] void* config_ = nullptr;
    [[maybe_unused]] void* context_ = nullptr;    // EGLContext
    [[maybe_unused]] void* offscreen_ = nullptr;  // EGLSurface (pbuffer) until the window is bound
    void* window_ = nullptr;                      // EGLSurface of the window
    unsigned long visual_ = 0;
    bool gles_ = false;
    int glVersion_ = 0;
};

}  // namespace engine::sdl
