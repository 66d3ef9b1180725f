#include "app/Frontend.h"

#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "app/GameControls.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/gl/GlWarmUp.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlControllers.h"
#include "engine/platform/sdl/SdlEventPump.h"
#include "engine/platform/sdl/SdlMixer.h"
#include "engine/platform/sdl/SdlRumble.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/sdl/X11EglContext.h"
#include "engine/render/RenderBackend.h"

namespace app {

namespace {

constexpr int kIconSide = 64;  // pixels; window managers scale it
constexpr const char* kNothingDrawn = "no frame was drawn to take a screenshot of";

// The window's icon: a flat-topped hexagon tile in the causeway's teal, drawn here so that the
// window needs no file to show it.
std::vector<uint8_t> MakeIcon() {
    std::vector<uint8_t> rgba(kIconSide * kIconSide * 4, 0);
    const float c = (kIconSide - 1) * 0.5f;
    const float outer = kIconSide * 0.47f;  // corner radius, pixels
    const float inner = outer * 0.8f;
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const float dx = std::fabs(x - c), dy = std::fabs(y - c);
            // Distance to a flat-topped hexagon's edge, in units of its corner radius.
            auto hex = [&](float r) {
                return dy <= r * 0.8660254f && dx * 0.8660254f + dy * 0.5f <= r * 0.8660254f;
            };
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kIconSide + x) * 4];
            if (hex(inner)) {
                p[0] = 64, p[1] = 200, p[2] = 190, p[3] = 255;
            } else if (hex(outer)) {
                p[0] = 30, p[1] = 110, p[2] = 120, p[3] = 255;
            }
        }
    }
    return rgba;
}

// The renderer's finished picture, top row first.
bool WritePng(const std::string& file, engine::gl::GlRenderBackend& renderer) {
    int width = 0, height = 0;
    const std::vector<uint8_t> rgba = renderer.ReadPixels(width, height);
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        engine::Log::Error(file + ": " + kNothingDrawn);
        return false;
    }
    if (stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        engine::Log::Error(file + ": the screenshot cannot be written");
        return false;
    }
    return true;
}

engine::sdl::WindowConfig WindowConfigFor(const FrontendConfig& config, bool glContext,
                                          unsigned long x11Visual) {
    engine::sdl::WindowConfig wc;
    wc.width = config.width;
    wc.height = config.height;
    wc.title = config.title;
    wc.hidden = config.offscreen;
    // The renderer draws into its own multisampled picture and resolves it into the window.
    wc.msaaSamples = 0;
    wc.glContext = glContext;
    wc.x11Visual = x11Visual;
    return wc;
}

// Opens the game window the ordinary way; nullptr with the reason in `error`.
// Without a context of its own it is made with `x11Visual`, the visual of the one it will adopt.
std::unique_ptr<engine::sdl::Window> OpenWindow(const FrontendConfig& config, bool glContext,
                                                unsigned long x11Visual, std::string& error) {
    std::unique_ptr<engine::sdl::Window> window =
        engine::sdl::Window::Open(WindowConfigFor(config, glContext, x11Visual), error);
    if (!window) {
        error = "the game window does not open (" + error +
                "); run with --headless, or under xvfb-run without a display";
        return nullptr;
    }
    const std::vector<uint8_t> icon = MakeIcon();
    window->SetIcon(icon.data(), kIconSide, kIconSide);
    return window;
}

}  // namespace

std::unique_ptr<Frontend> Frontend::Open(const FrontendConfig& config, std::string& error) {
    // Mesa gives a GL context over EGL without any display through SDL's offscreen driver.
    if (config.offscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<Frontend> f(new Frontend());
    f->config_ = config;
    auto mark = [&config](const char* phase) {
        if (config.onStartupPhase) config.onStartupPhase(phase);
    };

    // On an X display the GL driver starts up (and the renderer is made and warmed up) on the
    // renderer's thread while this one opens the window, for a drawable of the window's size
    // (where it turns out otherwise the renderer's targets are made again at the first frame).
    unsigned long visual = 0;
    if (!config.offscreen && engine::sdl::X11EglContext::Offered()) {
        std::string why;
        f->earlyContext_ = engine::sdl::X11EglContext::Connect(why);
        if (f->earlyContext_) {
            visual = f->earlyContext_->visual();
            f->contextBeforeWindow_ = true;
            f->StartRendererBeforeWindow({config.width, config.height});
        } else {
            engine::Log::Debug("the renderer's context waits for the window (" + why + ")");
        }
    }
    f->window_ = OpenWindow(config, !f->contextBeforeWindow_, visual, error);
    if (!f->window_) {
        f->DropRendererBeforeWindow();
        return nullptr;
    }
    mark("window");
    const glm::ivec2 drawable = f->window_->DrawableSize();
    // The UI canvases scale from their 1080 x 1920 reference to this.
    engine::Input::SetScreenSize(drawable.x, drawable.y);

    if (!config.offscreen) {
        f->controllers_ = std::make_shared<engine::sdl::Controllers>();
        engine::Platform::SetHaptics(std::make_unique<engine::sdl::RumbleHaptics>(f->controllers_));
    }
    f->pump_ = std::make_unique<engine::sdl::EventPump>(*f->window_, f->controllers_);
    f->steering_ = std::make_unique<PadSteering>();
    // From here until WaitForRenderer only the renderer's thread touches GL and the window, and
    // only the sound's thread opens the sound device (which can take a tenth of a second to find
    // there is none); the caller's scene is made meanwhile, its sounds kept until the device is
    // open.
    if (!f->contextBeforeWindow_) f->StartRenderer(drawable);
    if (config.sound) {
        f->audio_ = engine::sdl::MixerAudio::OpenInBackground();
        engine::Audio::SetBackend(f->audio_.get());
    }
    mark("devices");
    return f;
}

void Frontend::StartRenderer(glm::ivec2 drawable) {
    rendererSize_ = drawable;
#ifndef __EMSCRIPTEN__  // the browser's page has one thread
    if (window_->ReleaseContext()) {
        rendererThread_ = std::thread([this, drawable] {
            // Its lines are told on the main thread once it has waited for this one: the sound
            // device's probe silences stderr for a moment meanwhile.
            engine::LogCapture lines;
            // Without the context here, WaitForRenderer makes the renderer on the main thread.
            if (window_->MakeCurrent()) {
                MakeRenderer(drawable);
                window_->ReleaseContext();
            }
            engine::sdl::Window::EndThread();
            rendererLog_ = lines.Lines();
        });
        return;
    }
#endif
    MakeRenderer(drawable);
}

void Frontend::StartRendererBeforeWindow(glm::ivec2 size) {
    rendererSize_ = size;
    rendererThread_ = std::thread([this, size] {
        engine::LogCapture lines;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        earlyMade_ = earlyContext_->Create(false, size, earlyError_);
        contextMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (earlyMade_) {
            MakeRenderer(size);
            earlyContext_->ReleaseContext();
        }
        engine::sdl::X11EglContext::EndThread();
        rendererLog_ = lines.Lines();
    });
}

void Frontend::JoinRendererThread() {
    if (!rendererThread_.joinable()) return;
    rendererThread_.join();
    for (const engine::LogLine& line : rendererLog_) engine::Log::Write(line.level, line.text);
    rendererLog_.clear();
}

void Frontend::DropRendererBeforeWindow() {
    if (!contextBeforeWindow_) return;
    JoinRendererThread();
    contextBeforeWindow_ = false;
    contextMs_ = 0.0;  // the renderer is made again, in the window's context
    // The renderer goes in every case: its GL names belong to the early context, and kept it
    // would draw with them in the window's context. Its destructor's deletes need that context
    // current; where it cannot be made current again the object is let go undestroyed (a few
    // kilobytes, once) and the context's end frees the GPU side.
    if (renderer_ && !earlyContext_->MakeCurrent()) {
        engine::Log::Warning(
            "the renderer's first context cannot be made current again; the "
            "renderer is made anew in the window's context");
        static_cast<void>(renderer_.release());
    }
    renderer_.reset();
    earlyContext_.reset();
}

void Frontend::AdoptRendererContext() {
    std::string why = earlyError_;
    if (earlyMade_ && window_->Adopt(earlyContext_, why)) return;
    engine::Log::Debug("the renderer's own context cannot present into the window (" + why +
                       "); the window opens again with a context of its own");
    DropRendererBeforeWindow();
    // Opening a window starts SDL's video again, which the sound's opening must not overlap.
    SettleAudio(true);
    std::string error;
    std::unique_ptr<engine::sdl::Window> window = OpenWindow(config_, true, 0, error);
    if (!window) {
        engine::Log::Error(error);
        closed_ = true;
        return;
    }
    pump_.reset();
    window_ = std::move(window);
    pump_ = std::make_unique<engine::sdl::EventPump>(*window_, controllers_);
    rendererSize_ = window_->DrawableSize();
    engine::Input::SetScreenSize(rendererSize_.x, rendererSize_.y);
}

void Frontend::MakeRenderer(glm::ivec2 drawable) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    renderer_ = std::make_unique<engine::gl::GlRenderBackend>();
    const Clock::time_point made = Clock::now();
    engine::gl::WarmUp(*renderer_, drawable.x, drawable.y);
    // After the warm-up, which would read the debug lines the scene may be adding meanwhile.
    renderer_->SetGizmos(config_.gizmos);
    makeMs_ = std::chrono::duration<double, std::milli>(made - start).count();
    warmUpMs_ = std::chrono::duration<double, std::milli>(Clock::now() - made).count();
}

bool Frontend::SettleAudio(bool wait) {
    if (!audio_ || audioSettled_) return true;
    if (!wait && audio_->Opening()) return false;
    audioSettled_ = true;
    std::string warning;
    const bool open = audio_->Settle(warning);
    if (!warning.empty()) engine::Log::Warning(warning);
    if (!open) {
        engine::Audio::SetBackend(nullptr);
        audio_.reset();
    }
    return true;
}

void Frontend::WaitForRenderer() {
    if (rendererInstalled_) return;
    // The first picture does not wait for the sound device: what the game played meanwhile
    // starts once it is open (a frame or two later at most).
    SettleAudio(false);
    if (rendererThread_.joinable()) {
        JoinRendererThread();
        if (contextBeforeWindow_)
            AdoptRendererContext();
        else
            window_->MakeCurrent();
        if (!renderer_ && !closed_) MakeRenderer(rendererSize_);
    }
    rendererInstalled_ = true;
    engine::Graphics::SetBackend(renderer_.get());
    if (contextMs_ > 0.0)
        engine::Log::Debug("the renderer's GL context made before the window in " +
                           std::to_string(std::lround(contextMs_)) + " ms");
    engine::Log::Debug("renderer made in " + std::to_string(std::lround(makeMs_)) +
                       " ms and its first frame's shaders compiled in " +
                       std::to_string(std::lround(warmUpMs_)) + " ms");
    if (config_.onStartupPhase) config_.onStartupPhase("renderer wait");
}

Frontend::~Frontend() {
    WaitForRenderer();
    SettleAudio(true);  // its warning, if any, told before the run ends
    engine::Graphics::SetBackend(nullptr);
    renderer_.reset();  // while the window's context is still current
    if (audio_) engine::Audio::SetBackend(nullptr);
    if (controllers_) engine::Platform::SetHaptics(std::make_unique<engine::NullHaptics>());
}

void Frontend::Pause(engine::World& world, bool paused) {
    world.SendApplicationPause(paused);
    // The player may never come back: what is pending reaches the disk now.
    if (paused) engine::Platform::Flush();
    if (audio_) audio_->SetPaused(paused);
}

void Frontend::BeginFrame(engine::World& world) {
    WaitForRenderer();
    using engine::sdl::Key;
    using engine::sdl::PadButton;
    engine::sdl::EventHandlers handlers;
    handlers.onPause = [this, &world](bool paused) { Pause(world, paused); };
    handlers.onQuit = [this] { closed_ = true; };
    handlers.onKey = [this, &world](Key key) {
        switch (key) {
            case Key::Back:
                PressBack(world);
                break;
            case Key::Fullscreen:
                window_->ToggleFullscreen();
                break;
            case Key::Screenshot:
                screenshotAsked_ = true;
                break;
            case Key::DebugView:
                if (config_.onDebugKey) config_.onDebugKey();
                break;
        }
    };
    handlers.onPadButton = [this, &world](PadButton button) {
        if (button == PadButton::Start)
            PressBack(world);
        else if (!steering_->steering() && !pump_->pointerHeld())
            PressTap(world);
    };
    handlers.onResize = [](glm::ivec2 drawable) {
        engine::Input::SetScreenSize(drawable.x, drawable.y);
    };
    // The window's events wait in its queue while the sound device is still opening: reading
    // them reads SDL's hints, one of which the opening may be writing.
    if (SettleAudio(false)) pump_->Pump(handlers);
    steering_->Update(world, controllers_ ? controllers_->LeftStick() : glm::vec2(0.0f),
                      pump_->pointerHeld());

    // The game asks for vertical sync through its vSyncCount (0 off).
    const int vsync = world.vSyncCount > 0 ? 1 : 0;
    if (vsync != appliedVsync_) {
        window_->SetVsync(vsync == 1);
        appliedVsync_ = vsync;
    }
}

bool Frontend::pacedBySwap() const {
    return window_ && window_->vsync() && !config_.offscreen;
}

void Frontend::EndFrame(engine::World&) {
    WaitForRenderer();
    if (!renderer_) return;  // the window lost its context (told when it did)
    const glm::ivec2 drawable = window_->DrawableSize();
    renderer_->SetPresentTarget(0, drawable.x, drawable.y);
    renderer_->Present();
    ++framesShown_;
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        // Numbered after the pictures already there, so earlier runs' are kept.
        std::filesystem::path file;
        std::error_code ec;
        do {
            file = config_.dataDir / ("screenshot-" + std::to_string(++screenshotsTaken_) + ".png");
        } while (std::filesystem::exists(file, ec));
        if (WritePng(file.string(), *renderer_)) engine::Log::Info("screenshot " + file.string());
    }
    window_->SwapBuffers();
}

bool Frontend::WriteScreenshot(const std::string& file) {
    WaitForRenderer();
    // The renderer's picture before then is its warm-up's, not the game's.
    if (framesShown_ == 0) {
        engine::Log::Error(file + ": " + kNothingDrawn);
        return false;
    }
    return renderer_ && WritePng(file, *renderer_);
}

}  // namespace app
