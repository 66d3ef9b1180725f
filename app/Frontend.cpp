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

}  // namespace

std::unique_ptr<Frontend> Frontend::Open(const FrontendConfig& config, std::string& error) {
    // Mesa gives a GL context over EGL without any display through SDL's offscreen driver.
    if (config.offscreen) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<Frontend> f(new Frontend());
    f->config_ = config;
    auto mark = [&config](const char* phase) {
        if (config.onStartupPhase) config.onStartupPhase(phase);
    };

    engine::sdl::WindowConfig wc;
    wc.width = config.width;
    wc.height = config.height;
    wc.title = config.title;
    wc.hidden = config.offscreen;
    // The renderer draws into its own multisampled picture and resolves it into the window.
    wc.msaaSamples = 0;
    f->window_ = engine::sdl::Window::Open(wc, error);
    if (!f->window_) {
        error = "the game window does not open (" + error +
                "); run with --headless, or under xvfb-run without a display";
        return nullptr;
    }
    mark("window");
    const std::vector<uint8_t> icon = MakeIcon();
    f->window_->SetIcon(icon.data(), kIconSide, kIconSide);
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
    f->StartRenderer(drawable);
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
        rendererThread_.join();
        for (const engine::LogLine& line : rendererLog_) engine::Log::Write(line.level, line.text);
        rendererLog_.clear();
        window_->MakeCurrent();
        if (!renderer_) MakeRenderer(rendererSize_);
    }
    rendererInstalled_ = true;
    engine::Graphics::SetBackend(renderer_.get());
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
    return WritePng(file, *renderer_);
}

}  // namespace app
