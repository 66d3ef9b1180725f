#pragma once
// The run of the executable: content, data directory, the main scene, the window and its devices,
// split into Init / Frame / Shutdown so that the desktop loop (Run) and a browser's animation
// callback drive the same frame. Nothing in a frame sleeps, handles signals or reads /proc: pacing
// and signals belong to the driver.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/StartupClock.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {
class World;
}

namespace app {

class Frontend;
struct AutoplayAids;

class App {
public:
    // `executable` locates the bundled content when no --content is given.
    App(Options options, std::filesystem::path executable);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Loads the content and the scene and opens the window (unless headless). False when the run
    // cannot start; Shutdown then returns the exit status.
    bool Init();
    // Runs once the content root is known, before the window opens and the renderer's warm-up
    // lays out its first text: the browser names its font faces from the content here.
    void OnContentRoot(std::function<void()> hook) { onContentRoot_ = std::move(hook); }
    // Not finished: no --frames, --levels or --seconds limit reached, the window not closed and
    // no quit asked.
    bool Running() const;
    // One frame lasting `dt` seconds of real time: window events, the world's step, the picture
    // presented, preferences changed in it stored.
    void Frame(float dt);
    // Writes the screenshot and the map, stores everything, closes the window; the exit status.
    int Shutdown();

    // Ends the run after the current frame (signals, the browser leaving the page).
    void RequestQuit() { quitRequested_ = true; }
    // Seconds the driver should make a frame last for the game's frame-rate target; 0 when the
    // frame is not paced by the driver (fixed frame time, or the swap waits for the display).
    double FramePeriod() const;
    // True once, after the frame in which the first level's result was decided (the driver
    // reports the memory the game holds then).
    bool TakeFirstLevelEnd();
    // No picture has been shown yet (headless: no frame has run yet). Until then the driver does
    // not pace frames and each lasts one frame period: nobody sees them go by.
    bool Starting() const { return frontend_ ? framesShown_ == 0 : frames_ == 0; }
    // Frames whose picture reached the window (or the offscreen target).
    long long framesShown() const { return framesShown_; }
    // The --check-content run has no frames: Init did it all.
    bool checkedContentOnly() const { return options_.checkContent; }

    engine::World* world() { return world_.get(); }
    const Options& options() const { return options_; }

private:
    std::function<void()> onContentRoot_;
    bool InitContent();
    void WriteEndOfRunFiles();
    // The developers' overlay: the scene's own, else made from its template; shown with --debug.
    void InitDebugView();
    void ToggleDebugView();
    // At the drawing of each frame until one is shown: whether this one is drawn and shown.
    void BeforeFirstPicture();
    // The first level is still being built and this frame may go unseen.
    bool LoadingUnseen() const;

    Options options_;
    std::filesystem::path executable_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<AutoplayAids> aids_;
    std::unique_ptr<Frontend> frontend_;
    engine::Ref<engine::SceneObject> debugView_;
    // From construction to the first picture shown (the cold start).
    StartupClock startup_;
    // Until a frame is shown: decides before each frame's drawing whether it is drawn at all.
    int firstPictureHook_ = 0;
    long long frames_ = 0;
    long long framesShown_ = 0;
    int framesUnseen_ = 0;  // stepped while the first level was built, before any was shown
    bool showing_ = false;  // this frame is drawn and presented
    int status_ = 0;
    bool started_ = false;
    bool quitRequested_ = false;
    bool firstLevelEnded_ = false;  // seen by Frame
    bool levelShown_ = false;       // a frame with the first level built has been presented
    bool firstLevelEndTaken_ = false;
};

// The desktop driver: Init, frames paced to the game's target until the run ends or SIGINT or
// SIGTERM arrives, Shutdown. Returns the process exit status.
int Run(const Options& options, const std::string& executable);

}  // namespace app
