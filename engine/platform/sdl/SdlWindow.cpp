/*
 * Opens an SDL window, either with a GL context that SDL makes or bare, to take an X11EglContext
 * later through Adopt. Open tries a short list of context requests in turn and accepts the first
 * that gives both a window and a context, then checks the GL version and reads back what the
 * driver granted. From then on the context work goes to egl_ if one was adopted, otherwise to
 * SDL's own context. The destructor undoes whatever Open got done, so its early returns need no
 * cleanup of their own. In AddressSanitizer builds the GL drivers are also pinned in memory.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>

#include <vector>

#include "engine/platform/sdl/GlDrivers.h"
#include "engine/platform/sdl/X11EglContext.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#define HEXWAY_PIN_GL_DRIVERS 1
#endif

namespace engine::sdl {

namespace {

// One attempt at a window and context; Open walks a list of these until one succeeds.
struct ContextAsk {
    bool gles;
    int samples;
};

// SDL picks the window's pixel format from these attributes when the window is created, so they
// must be set before SDL_CreateWindow and not just before the context. They are global to SDL, and
// the reset keeps values from an earlier window or attempt out of this one. With samples 4 the
// last two calls ask for 1 buffer and 4 samples, with 0 for 0 and 0.
void SetAttributes(const ContextAsk& ask) {
    SDL_GL_ResetAttributes();
    if (ask.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, ask.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, ask.samples);
}

#ifdef HEXWAY_PIN_GL_DRIVERS
// Visits each loaded library. RTLD_NOLOAD means that nothing new is loaded: the call only finds
// the driver already in memory and adds RTLD_NODELETE, after which dlclose no longer unmaps it.
// Returning 0 continues the walk, so every match is pinned.
int PinDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
#endif

}  // namespace

#ifdef HEXWAY_PIN_GL_DRIVERS
// LeakSanitizer calls this hook by its fixed name and matches each "leak:" pattern against the
// names in a leak's stack, the module's included. A driver unmapped before the leak report could
// not be matched by module, which is why the drivers are pinned.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libdbus-1.so\n";
}
#endif

// Pins only what is loaded at the time of the call, so it belongs after a context has been made
// current, when the driver is in memory. Does nothing in builds without AddressSanitizer.
void KeepGlDriversLoaded() {
#ifdef HEXWAY_PIN_GL_DRIVERS
    dl_iterate_phdr(PinDriver, nullptr);
#endif
}

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string& error) {
    if (config.width <= 0 || config.height <= 0) {
        error = "window size " + std::to_string(config.width) + "x" +
                std::to_string(config.height) + " is not positive";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // Created only once the video init has succeeded, because the destructor always calls
    // SDL_QuitSubSystem. The two returns above have nothing to undo; those below rely on this
    // object.
    std::unique_ptr<Window> w(new Window());

#ifdef __EMSCRIPTEN__
    const bool gles = true;  // WebGL2
#else
    const bool gles = config.gles;
#endif
    // Multisampling first where asked; drivers without such a configuration (some EGL
    // pbuffers, some X visuals) refuse the window or the context, and then it opens without.
    std::vector<ContextAsk> asks;
    // With msaaSamples 4 the list is {gles, 4}, {gles, 0}; with 0 it holds the second entry alone.
    if (config.msaaSamples > 0) asks.push_back({gles, config.msaaSamples});
    asks.push_back({gles, 0});

    Uint32 flags = config.glContext ? SDL_WINDOW_OPENGL : 0;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Kept for Adopt: a window without a context has no swap interval to set yet.
    w->vsyncAsked_ = config.vsync;
    if (!config.glContext) {
        // SDL reads the hint while it creates the window, so it is set just before and passed as a
        // decimal number in text.
        if (config.x11Visual != 0)
            SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID,
                        std::to_string(config.x11Visual).c_str());
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
        // Windows opened later (with a context of their own) pick their visual for it.
        if (config.x11Visual != 0) SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
        if (!w->window_) {
            error = std::string("the window does not open: ") + SDL_GetError();
            return nullptr;
        }
        return w;
    }
    for (const ContextAsk& ask : asks) {
        SetAttributes(ask);
        w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
        if (!w->window_) {
            error = std::string("the window does not open: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (!w->context_) {
            error =
                std::string(ask.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
                SDL_GetError();
            // A window's pixel format is fixed at its creation, so the next attempt needs a new
            // window as well as a new context.
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
            continue;
        }
        w->gles_ = ask.gles;
        break;
    }
    // Here `error` holds the message of the last attempt, the one without multisampling.
    if (!w->context_) return nullptr;  // the destructor undoes the video init
    // A failed first attempt may have left its message although a later one succeeded.
    error.clear();

    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) {
        error = std::string("the GL context cannot be made current: ") + SDL_GetError();
        return nullptr;
    }
    KeepGlDriversLoaded();
    // libepoxy resolves GL entry points against the current context on first use; asking the
    // version here checks that it sees one.
    w->glVersion_ = epoxy_gl_version();
    if (w->glVersion_ < 30) {
        error = "the GL context reports version " + std::to_string(w->glVersion_) +
                " (3.0 or later needed)";
        return nullptr;
    }
    // The driver may grant another sample count than the one asked for, so the real one is read
    // back. It counts only if there is a multisample buffer.
    int buffers = 0, samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    w->samples_ = buffers > 0 ? samples : 0;
    w->SetVsync(config.vsync);
    return w;
}

bool Window::Adopt(std::unique_ptr<X11EglContext>& context, std::string& error) {
    SDL_SysWMinfo info;
    // SDL checks this version to know which layout of the struct the caller was built with, so it
    // must be filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
        error = std::string("not an X window (video driver ") +
                (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + ")";
        return false;
    }
#ifdef SDL_VIDEO_DRIVER_X11
    if (!context->BindWindow(static_cast<unsigned long>(info.info.x11.window), error)) return false;
    // Ownership moves only after the bind has succeeded; on each failure above the caller still
    // holds the context and can drop it.
    egl_ = std::move(context);
    gles_ = egl_->IsGles();
    glVersion_ = egl_->GlVersion();
    // FindConfig asks for a configuration without sample buffers.
    samples_ = 0;
    // The swap interval applies to the surface that is current, so the vsync choice saved by Open
    // can only take effect after BindWindow.
    SetVsync(vsyncAsked_);
    return true;
#else
    (void)context;
    error = "this build of SDL has no X11 windows";
    return false;
#endif
}

// Also runs when Open gives up halfway, so each handle may still be null. SDL counts the inits of
// a subsystem, so quitting here leaves video running for any other Window that is open.
Window::~Window() {
    egl_.reset();  // its surface before the window
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::SwapBuffers() {
    if (egl_)
        egl_->SwapBuffers();
    else
        SDL_GL_SwapWindow(window_);
}

bool Window::MakeCurrent() {
    if (egl_) return egl_->MakeCurrent();
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

bool Window::ReleaseContext() {
    if (egl_) return egl_->ReleaseContext();
    return SDL_GL_MakeCurrent(window_, nullptr) == 0;
}

void Window::EndThread() {
    SDL_TLSCleanup();
}

void Window::SetFullscreen(bool fullscreen) {
    // Desktop fullscreen keeps the display mode: no mode switch, the drawable grows instead.
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Both branches of the condition yield true on failure: the EGL call reports success as true,
// SDL's as 0. When the driver refuses, vsync_ keeps its old value, so vsync() reports the last
// setting that was accepted.
bool Window::SetVsync(bool vsync) {
    if (egl_ ? !egl_->SetSwapInterval(vsync ? 1 : 0) : SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0)
        return false;
    vsync_ = vsync;
    return true;
}

uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

// The surface borrows `rgba` without copying it, with rows of width * 4 bytes (128 for a 32-pixel
// icon). SDL makes its own copy for the window, so the surface can go at once, and freeing it
// leaves the caller's pixels alone. The const_cast is needed only for SDL's signature.
void Window::SetIcon(const uint8_t* rgba, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace engine::sdl
