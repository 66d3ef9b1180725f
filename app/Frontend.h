#pragma once
// What the player sees, hears and touches: the window and its GL context (or an offscreen
// context for headless screenshots) with the GL renderer, the event pump with the keys and a game
// controller, sound through the mixer and rumble. While it is open it is the engine's render,
// audio and haptics backend.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Log.h"

namespace engine {
class World;
namespace gl {
class GlRenderBackend;
}
namespace sdl {
class Window;
class X11EglContext;
class EventPump;
class Controllers;
class MixerAudio;
}  // namespace sdl
}  // namespace engine

namespace app {

class PadSteering;

struct FrontendConfig {
    int width = 540;  // window units
    int height = 960;
    std::string title;              // the window's name
    bool offscreen = false;         // no display: SDL's offscreen driver, nothing shown, no devices
    bool sound = true;              // open the sound device
    std::filesystem::path dataDir;  // where F12 writes its pictures
    bool gizmos = false;            // collider outlines and grid cells over the picture
    std::function<void()> onDebugKey;  // F3: the debug view on or off
    // Told as each part of opening ends ("window", "devices", then at the first picture "renderer
    // wait"), for the start's timing.
    std::function<void(const char*)> onStartupPhase;
};

class Frontend {
public:
    // nullptr and the reason in `error` when no window or context opens.
    static std::unique_ptr<Frontend> Open(const FrontendConfig& config, std::string& error);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    // The window's events reach the game: pointer, keys, controller, background and back.
    void BeginFrame(engine::World& world);
    // The frame drawn by the world's step goes to the screen.
    void EndFrame(engine::World& world);

    // The player closed the window.
    bool closed() const { return closed_; }
    // The buffer swap waits for the display, so the driver need not pace the frame.
    bool pacedBySwap() const;
    // The last drawn frame as a PNG; false with an error line when it cannot be written.
    bool WriteScreenshot(const std::string& file);

    // The renderer is made, and the shaders of a first frame compiled, on a thread of its own
    // that holds the GL context while the caller builds the scene (on an X display that thread
    // starts before the window opens, in a context of its own that the window then takes). This
    // waits for it and makes the context current here again; everything that draws or touches
    // the window calls it first (so must anything else that uses GL on this thread after Open).
    void WaitForRenderer();

    engine::sdl::Window& window() {
        WaitForRenderer();
        return *window_;
    }
    // The sound device once its opening has ended (nullptr without one).
    engine::sdl::MixerAudio* audio() {
        SettleAudio(true);
        return audio_.get();
    }

private:
    Frontend() = default;
    void Pause(engine::World& world, bool paused);
    // Once the sound device's opening has ended (waiting for it if `wait`), starts what the game
    // played meanwhile; without a device the engine's null backend stands in. True once done
    // (or without sound).
    bool SettleAudio(bool wait);
    void StartRenderer(glm::ivec2 drawable);
    // Before the window exists: the renderer's thread makes its own context (the GL driver's
    // start-up with it) and the renderer in it, for a drawable of `size` pixels.
    void StartRendererBeforeWindow(glm::ivec2 size);
    // The window takes the context the renderer was made in; where it cannot, the renderer and
    // that context go and the window is opened again with a context of its own.
    void AdoptRendererContext();
    // Joins the renderer's thread (if running) and tells what it logged.
    void JoinRendererThread();
    // The renderer made in its own context goes, and that context with it.
    void DropRendererBeforeWindow();
    // On whichever thread holds the context.
    void MakeRenderer(glm::ivec2 drawable);

    FrontendConfig config_;
    std::unique_ptr<engine::sdl::Window> window_;
    std::unique_ptr<engine::gl::GlRenderBackend> renderer_;  // made and destroyed with the context
    std::thread rendererThread_;  // makes renderer_ while it runs; only it uses GL and the window
    // Made by the renderer's thread before the window opened; given to the window once joined.
    std::unique_ptr<engine::sdl::X11EglContext> earlyContext_;
    bool contextBeforeWindow_ = false;          // the renderer's thread makes its own context
    bool earlyMade_ = false;                    // and it was made (set by that thread)
    std::string earlyError_;                    // why it was not
    glm::ivec2 rendererSize_{0};                // the drawable the renderer was warmed up for
    double contextMs_ = 0.0;                    // the early context's making, 0 without one
    double makeMs_ = 0.0, warmUpMs_ = 0.0;      // the renderer thread's own timing
    std::vector<engine::LogLine> rendererLog_;  // what the renderer's thread logged
    bool rendererInstalled_ = false;            // the engine draws through renderer_
    std::shared_ptr<engine::sdl::Controllers> controllers_;
    std::unique_ptr<engine::sdl::EventPump> pump_;
    std::unique_ptr<engine::sdl::MixerAudio> audio_;  // opening on its own thread until settled
    bool audioSettled_ = false;
    std::unique_ptr<PadSteering> steering_;
    bool closed_ = false;
    bool screenshotAsked_ = false;  // F12, written at the end of this frame
    int screenshotsTaken_ = 0;
    long long framesShown_ = 0;  // the game's frames presented
    int appliedVsync_ = -1;
};

}  // namespace app
