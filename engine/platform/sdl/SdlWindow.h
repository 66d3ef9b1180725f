#pragma once
// The game's window and its GL context. OpenGL 3.3 core on the desktop; OpenGL ES 3.0 in the
// browser or when asked for, so that one renderer serves both. Works without a display through
// SDL's offscreen driver (Mesa over EGL), which tests and headless screenshots use.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine::sdl {

struct WindowConfig {
    int width = 540;  // window size in screen units (pixels unless high-DPI scales them)
    int height = 960;
    std::string title;  // the window manager's name for the window, given by the app
    bool resizable = true;
    bool highDpi = true;  // the drawable may be larger than the window on high-DPI screens
    bool hidden = false;
    int msaaSamples = 4;  // asked for; opened without multisampling where it is not offered
    bool vsync = true;
    bool gles = false;  // OpenGL ES 3.0 instead of OpenGL 3.3 core (always so in the browser)
    // False: the window opens without a context of its own and waits for one made elsewhere
    // (Adopt); until then it has nothing to draw into.
    bool glContext = true;
    // The X visual to make the window with, that of a context made elsewhere (0: SDL's choice).
    unsigned long x11Visual = 0;
};

class X11EglContext;

class Window {
public:
    // The window with its context current (unless `glContext` is off); nullptr with `error`
    // saying what failed.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string& error);
    // A window opened without a context takes `context`, made before it on any thread and now
    // current on none, as its own: current here and presenting into this window from now on.
    // False with `error` (and `context` left to the caller) when this is not an X window or its
    // format is not the context's.
    bool Adopt(std::unique_ptr<X11EglContext>& context, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // In pixels: what the renderer draws into.
    glm::ivec2 DrawableSize() const;
    // In screen units, as the window manager sees it.
    glm::ivec2 WindowSize() const;
    void SwapBuffers();
    // Makes this window's context current on the calling thread; false (SDL says why) when it
    // cannot be. A context is current on one thread at a time: the thread that has it releases
    // it before another takes it.
    bool MakeCurrent();
    // No context is current on the calling thread any more (the window's is free to move).
    bool ReleaseContext();
    // A thread that SDL did not start calls this before it ends, once it has used the context:
    // SDL keeps data for each thread that only its own threads free.
    static void EndThread();

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    // Swap interval 1 (true) or 0; false when the driver refuses the change.
    bool SetVsync(bool vsync);
    bool vsync() const { return vsync_; }

    bool IsGles() const { return gles_; }
    // Samples per pixel of the default framebuffer (0 without multisampling).
    int MsaaSamples() const { return samples_; }
    // Major * 10 + minor of the context (33, 45, 30, ...).
    int GlVersion() const { return glVersion_; }
    uint32_t id() const;

    // `rgba` is width x height pixels, 4 bytes each, top row first.
    void SetIcon(const uint8_t* rgba, int width, int height);
    void SetTitle(const std::string& title);

    SDL_Window* handle() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;             // SDL_GLContext
    std::unique_ptr<X11EglContext> egl_;  // instead of context_, once adopted
    bool vsyncAsked_ = true;
    bool gles_ = false;
    bool vsync_ = false;
    int samples_ = 0;
    int glVersion_ = 0;
};

}  // namespace engine::sdl
