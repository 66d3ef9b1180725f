#include "app/App.h"

#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "app/Frontend.h"
#include "app/Recording.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Gizmos.h"
#include "engine/render/RenderBackend.h"
#include "game/GameTypes.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRules.h"
#include "game/presentation/AutoplayBot.h"
#include "game/presentation/CourseMap.h"
#include "game/presentation/DebugView.h"
#if __has_include("engine/EngineTypes.h")
#include "engine/EngineTypes.h"
#define HEXWAY_HAS_ENGINE_TYPES 1
#endif

namespace fs = std::filesystem;

namespace app {

namespace {
constexpr const char* kDebugViewTemplate = "debug/DebugView";
// Names the window, the player's data folder and the installed content folder (share/hexway).
constexpr const char* kAppName = "hexway";

// A fresh directory under the system's temporary folder, removed with its files at the end.
class TemporaryDataDir {
public:
    TemporaryDataDir() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "hexway-autoplay-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            engine::Log::Error("autoplay: no temporary data directory could be made (" +
                               std::string(std::strerror(errno)) +
                               "); preferences and events stay in memory");
    }
    ~TemporaryDataDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void SetNullBackendsRecord(bool keep) {
    engine::Graphics::NullBackend().keepFrames = keep;
    engine::Audio::NullBackend().keepPlays = keep;
}

}  // namespace

// The bot and the map's trails ride on one object of their own, kept across loads; with them
// the run's recording or the recording it replays.
struct AutoplayAids {
    game::RunnerTrails* trails = nullptr;
    game::AutoplayBot* bot = nullptr;
    long long results = 0;
    bool mapWritten = false;
    std::vector<std::string> resultLines;
    std::optional<TemporaryDataDir> botData;  // the bot's (or a replay's) own data directory
    RunRecorder recorder;
    Recording replay;
    bool replaying = false;
    size_t nextScreen = 0;  // the replay's next screen size change
    bool started = false;   // the scene loaded and the run began
    // Says when no level of the level set can be built: the run ends then, with status 1.
    engine::Ref<GameManager> race;
};

App::App(Options options, fs::path executable)
    : options_(std::move(options)), executable_(std::move(executable)) {}

App::~App() {
    if (started_) Shutdown();
}

bool App::InitContent() {
    fs::path content = options_.contentDir.empty()
                           ? engine::Resources::FindContentRoot(executable_, kAppName)
                           : fs::path(options_.contentDir);
    std::error_code ec;
    if (content.empty() || !fs::is_directory(content, ec)) {
        engine::Log::Error(content.empty()
                               ? std::string("no content directory next to the executable or in "
                                             "share/hexway; give one with --content DIR")
                               : "--content: " + content.string() + " is not a directory");
        status_ = 1;
        return false;
    }
    if (!fs::is_directory(content / "scenes", ec)) {
        engine::Log::Error("--content: " + content.string() +
                           " has no scenes folder, so it is not a content directory");
        status_ = 1;
        return false;
    }
    if (!options_.map.empty()) {
        // Found out before the first level rather than after it, once.
        const fs::path folder = fs::absolute(fs::path(options_.map), ec).parent_path();
        if (!fs::is_directory(folder, ec)) {
            engine::Log::Error("--map: " + options_.map + ": the folder " + folder.string() +
                               " does not exist");
            status_ = 2;
            return false;
        }
    }
    if (options_.checkContent) {
        // The level rules run over the content the check loaded: a broken level is told once.
        const int problems = engine::CheckContent(content, [] {
            const int levelProblems = game::CheckShippedLevels();
            engine::Log::Info("level rules: " + std::to_string(levelProblems) + " problems");
        });
        engine::Resources::Clear();
        status_ = problems == 0 ? 0 : 1;
        return false;
    }
    engine::Resources::SetContentRoot(content);
    if (onContentRoot_) onContentRoot_();
    return true;
}

bool App::Init() {
    engine::Log::SetMinLevel(options_.logLevel);
#ifdef HEXWAY_HAS_ENGINE_TYPES
    engine::RegisterEngineTypes();
#endif
    game::RegisterGameTypes();
    if (!InitContent()) return false;
    startup_.Mark("types");

    // A replay takes its seed, scene and stored preferences from the recording; a recorded run
    // without --seed draws one, so that the recording can name it.
    aids_ = std::make_unique<AutoplayAids>();
    AutoplayAids& aids = *aids_;
    std::string fileError;
    if (!options_.replay.empty() && !aids.replay.Read(options_.replay, fileError)) {
        engine::Log::Error(fileError);
        status_ = 2;
        return false;
    }
    if (!options_.record.empty() && !aids.recorder.Open(options_.record, fileError)) {
        engine::Log::Error(fileError);
        status_ = 2;
        return false;
    }
    aids.replaying = !options_.replay.empty();
    const std::string scene = aids.replaying ? aids.replay.scene : options_.scene;
    uint32_t seed = aids.replaying ? aids.replay.seed : options_.seed.value_or(0);
    if (!aids.replaying && !options_.seed && !options_.record.empty())
        seed = std::random_device{}();

    // The bot's races would add to the player's own progress: without a data directory of its
    // own it plays on a fresh one, removed at the end.
    if (aids.replaying || (options_.autoplay && options_.dataDir.empty())) {
        aids.botData.emplace();
        if (!aids.botData->path().empty() && !aids.replaying)
            engine::Log::Info("autoplay: no --data-dir given; playing on a fresh data directory " +
                              aids.botData->path().string() + " (removed at the end)");
    }
    const fs::path dataDir = aids.botData               ? aids.botData->path()
                             : options_.dataDir.empty() ? engine::Platform::DefaultDataDir(kAppName)
                                                        : fs::path(options_.dataDir);
    if (!dataDir.empty())
        engine::Platform::UseDataDir(dataDir);  // on failure the run goes on in memory (logged)
    if (aids.replaying)
        for (const auto& [key, value] : aids.replay.prefs)
            engine::Platform::Prefs().SetInt(key, value);
    if (options_.seed || aids.replaying || !options_.record.empty()) engine::Random::Seed(seed);

    engine::Input::SetReplaying(aids.replaying);
    engine::Input::SetObserver([this](uint64_t frame, const engine::PointerEvent& e) {
        if (aids_) aids_->recorder.Event(frame, e);
    });
    engine::Gizmos::enabled = options_.gizmos;

    // A headless run draws nothing unless a screenshot is asked for, which renders offscreen.
    if (!options_.headless || !options_.screenshot.empty()) {
        FrontendConfig config;
        config.width = options_.width;
        config.height = options_.height;
        config.title = kAppName;
        config.offscreen = options_.headless;
        config.sound = !options_.headless;
        config.dataDir = dataDir;
        config.gizmos = options_.gizmos;
        config.onDebugKey = [this] { ToggleDebugView(); };
        config.onStartupPhase = [this](const char* phase) { startup_.Mark(phase); };
        std::string error;
        frontend_ = Frontend::Open(config, error);
        if (!frontend_) {
            engine::Log::Error(error);
            status_ = 1;
            return false;
        }
    }

    // The scene is built for the screen it was recorded on.
    for (; aids.nextScreen < aids.replay.screens.size() &&
           aids.replay.screens[aids.nextScreen].frame == 0;
         ++aids.nextScreen)
        engine::Input::SetScreenSize(aids.replay.screens[aids.nextScreen].width,
                                     aids.replay.screens[aids.nextScreen].height);
    aids.recorder.Start(seed, scene, engine::Platform::Prefs().Values(),
                        engine::Input::screenWidth(), engine::Input::screenHeight());

    started_ = true;
    // Where nothing is drawn or heard the null backends stand in, and here nobody reads what
    // they keep: a long run's memory stays flat level after level.
    SetNullBackendsRecord(false);
    world_ = std::make_unique<engine::World>();
    engine::InstallSceneBuilder(*world_);
    // Added before the scene makes its renderer's hook, so it runs first in the render phase.
    if (frontend_)
        firstPictureHook_ = world_->AddPhaseHook(engine::FramePhase::Render,
                                                 [this](float) { BeforeFirstPicture(); });
    if (!engine::LoadScene(*world_, scene)) {
        engine::Log::Error("scene \"" + scene + "\" could not be loaded");
        status_ = 1;
        return false;
    }
    startup_.Mark("scene");
    const bool race = world_->FindObjectOfType<GameManager>() != nullptr;
    if (options_.autoplay && !race) {
        engine::Log::Error("--autoplay: scene \"" + scene + "\" has no race to play");
        status_ = 2;
        return false;
    }
    InitDebugView();
    engine::SceneObject& aidsObject = world_->CreateObject("Autoplay");
    world_->DontDestroyOnLoad(aidsObject);
    if (!options_.map.empty()) aids.trails = &aidsObject.AddComponent<game::RunnerTrails>();
    aids.race = world_->FindObjectOfType<GameManager>();
    // A recorded or replayed race reports its results as the bot's do; the bot only watches
    // unless it plays.
    if (options_.autoplay || (race && (aids.replaying || !options_.record.empty()))) {
        aids.bot = &aidsObject.AddComponent<game::AutoplayBot>();
        aids.bot->drive = options_.autoplay && !aids.replaying;
        if (options_.autoplayPause)
            aids.bot->openPauseAt = static_cast<float>(*options_.autoplayPause);
        if (options_.levelLimit) aids.bot->levelTimeLimit = *options_.levelLimit;
        aids.bot->onResult = [this](const game::RaceResult& r) {
            std::printf("%s\n", r.Line().c_str());
            std::fflush(stdout);
            ++aids_->results;
            aids_->resultLines.push_back(r.Line());
            aids_->recorder.Result(world_->time().frameCount, r.Line());
            if (r.timedOut) status_ = 1;
            if (!options_.map.empty())
                aids_->mapWritten = game::WriteCourseMap(*world_, options_.map, aids_->trails);
        };
    }
    for (const auto& e : aids.replay.events)
        engine::Input::QueueReplayed(*world_, e.frame, e.event);
    aids.started = true;
    startup_.Mark("aids");
    return true;
}

bool App::Running() const {
    if (!world_ || !aids_ || !aids_->started || quitRequested_) return false;
    if (frontend_ && frontend_->closed()) return false;
    if (aids_->replaying) return static_cast<size_t>(frames_) < aids_->replay.frameTimes.size();
    if (aids_->bot && aids_->bot->TimedOut()) return false;  // a stuck level ends the run
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.levels && aids_->results >= *options_.levels) return false;
    if (options_.seconds && world_->time().time >= *options_.seconds - 1e-9) return false;
    if (aids_->race && aids_->race->NothingToPlay()) return false;
    return true;
}

void App::Frame(float dt) {
    if (!world_) return;
    // The window's events wait in its queue until a picture has been shown: before then its
    // context may be busy on the renderer's thread.
    if (frontend_ && framesShown_ > 0) frontend_->BeginFrame(*world_);
    const uint64_t frame = world_->time().frameCount + 1;
    if (aids_ && aids_->replaying) {
        const Recording& r = aids_->replay;
        dt = r.frameTimes[static_cast<size_t>(frames_)];
        for (; aids_->nextScreen < r.screens.size() && r.screens[aids_->nextScreen].frame <= frame;
             ++aids_->nextScreen)
            engine::Input::SetScreenSize(r.screens[aids_->nextScreen].width,
                                         r.screens[aids_->nextScreen].height);
    }
    if (aids_)
        aids_->recorder.Frame(frame, dt, engine::Input::screenWidth(),
                              engine::Input::screenHeight());
    world_->Step(dt);
    const bool shown = frontend_ && (framesShown_ > 0 || showing_);
    const bool first = shown && framesShown_ == 0;
    if (first) startup_.Mark("draw");
    if (shown) frontend_->EndFrame(*world_);
    engine::Platform::EndFrame();
    if (shown) ++framesShown_;
    ++frames_;
    if (first) {
        // Cold start: content, window, renderer, scene and the first level, up to the first
        // picture shown.
        startup_.Mark("present");
        engine::Log::Debug(
            "first frame presented " + std::to_string(std::lround(startup_.TotalMs())) +
            " ms after start, in frame " + std::to_string(frames_) + " (" + startup_.Line() + ")");
    }
    if (shown && !levelShown_ && aids_ && aids_->race && aids_->race->LevelReady()) {
        levelShown_ = true;
        engine::Log::Debug("first level shown " +
                           std::to_string(std::lround(startup_.ElapsedMs())) +
                           " ms after start, in frame " + std::to_string(frames_));
    }
    if (aids_ && aids_->race) {
        if (aids_->race->NothingToPlay()) status_ = 1;  // the game said why
        if (aids_->race->status == GameManager::Status::EndLevel) firstLevelEnded_ = true;
    }
}

bool App::LoadingUnseen() const {
    // Past this many frames without a level, the player sees what there is (a level that failed
    // and the next one being tried).
    constexpr int kMaxUnseenFrames = 10;
    if (!aids_ || !aids_->race || aids_->race->LevelReady() || aids_->race->NothingToPlay() ||
        framesUnseen_ >= kMaxUnseenFrames || quitRequested_)
        return false;
    // The run's last frame is shown whatever it holds: a screenshot takes it.
    if (options_.frames && frames_ + 1 >= *options_.frames) return false;
    if (options_.seconds && world_->time().time >= *options_.seconds - 1e-9) return false;
    if (aids_->replaying && static_cast<size_t>(frames_) + 1 >= aids_->replay.frameTimes.size())
        return false;
    return true;
}

void App::BeforeFirstPicture() {
    // The game builds its first level over its first frames. Those frames run while the
    // renderer's thread still compiles its shaders and are not drawn, so that the first picture
    // is the level as the player first sees it, course and all, and no frame's drawing waits
    // for the renderer before there is a level to draw.
    if (LoadingUnseen()) {
        ++framesUnseen_;
        return;
    }
    startup_.Mark(framesUnseen_ > 0 ? "level" : "update");
    frontend_->WaitForRenderer();  // the engine draws through it from here on
    showing_ = true;
    world_->RemovePhaseHook(firstPictureHook_);
}

bool App::TakeFirstLevelEnd() {
    if (!firstLevelEnded_ || firstLevelEndTaken_) return false;
    firstLevelEndTaken_ = true;
    return true;
}

double App::FramePeriod() const {
    if (options_.fixedDt || !options_.replay.empty()) return 0.0;
    if (frontend_ && frontend_->pacedBySwap()) return 0.0;
    // The game's frame-rate target, 60 when it sets none.
    const int fps = world_ && world_->targetFrameRate > 0 ? world_->targetFrameRate : 60;
    return 1.0 / fps;
}

void App::InitDebugView() {
    if (DebugView* own = world_->FindObjectOfType<DebugView>()) {
        debugView_ = own->gameObject();
        if (options_.debug) own->gameObject().SetActive(true);
        return;
    }
    // A headless run without --debug has no use for it (and no key to show it).
    if (!options_.debug && !frontend_) return;
    const engine::SceneObject* source =
        engine::Resources::LoadTemplate(*world_, kDebugViewTemplate);
    if (!source) return;  // the loader said why
    engine::SceneObject& view = world_->Instantiate(*source);
    world_->DontDestroyOnLoad(view);
    view.SetActive(options_.debug);
    debugView_ = view;
}

void App::ToggleDebugView() {
    if (engine::SceneObject* view = debugView_.Get()) view->SetActive(!view->activeSelf());
}

void App::WriteEndOfRunFiles() {
    // The picture of the last result stands, unless a later level is still running.
    GameManager* gm = world_->FindObjectOfType<GameManager>();
    const bool levelRunning = !gm || gm->status != GameManager::Status::EndLevel;
    if (aids_ && !options_.map.empty() && (!aids_->mapWritten || levelRunning) &&
        !game::WriteCourseMap(*world_, options_.map, aids_->trails))
        status_ = 1;
    if (frontend_ && !options_.screenshot.empty() &&
        !frontend_->WriteScreenshot(options_.screenshot))
        status_ = 1;
    if (!aids_) return;
    if (!options_.record.empty() &&
        !aids_->recorder.Finish(static_cast<uint64_t>(frames_), RunnerPlaces(*world_))) {
        engine::Log::Error("--record: " + options_.record + ": could not be written");
        status_ = 1;
    }
    if (aids_->replaying) {
        const auto differences =
            CompareReplay(aids_->replay, aids_->resultLines, RunnerPlaces(*world_));
        for (const std::string& d : differences)
            engine::Log::Error("replay: " + options_.replay + ": " + d);
        if (differences.empty())
            engine::Log::Info("replay: " + std::to_string(aids_->resultLines.size()) +
                              " results and " + std::to_string(aids_->replay.runners.size()) +
                              " runner positions as recorded");
        else
            status_ = 1;
    }
}

int App::Shutdown() {
    if (!started_) return status_;
    started_ = false;
    if (world_) {
        if (aids_ && aids_->started) {
            WriteEndOfRunFiles();
            engine::Log::Info("ran " + std::to_string(frames_) + " frames, " +
                              std::to_string(world_->time().time) + " s of game time");
        }
        engine::Platform::Flush();
        world_.reset();
    }
    engine::Platform::Flush();
    engine::Input::SetObserver(nullptr);
    engine::Input::SetReplaying(false);
    aids_.reset();  // the bot's temporary data directory goes with it
    // After the world: its sources stop their voices on the way out.
    frontend_.reset();
    SetNullBackendsRecord(true);
    return status_;
}

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) {
    g_quit = true;
}

// "VmRSS 123 MB, peak 130 MB" from the kernel's view of this process; empty where it has none.
std::string ProcessMemory() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return "";
    long rssKb = -1, peakKb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        std::sscanf(line, "VmRSS: %ld kB", &rssKb);
        std::sscanf(line, "VmHWM: %ld kB", &peakKb);
    }
    std::fclose(f);
    if (rssKb < 0) return "";
    constexpr long kKbPerMb = 1024;
    return "resident " + std::to_string(rssKb / kKbPerMb) + " MB, peak " +
           std::to_string(peakKb / kKbPerMb) + " MB";
}

fs::path ExecutablePath(const std::string& argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(argv0) : self;
}

}  // namespace

int Run(const Options& options, const std::string& executable) {
    App app(options, ExecutablePath(executable));
    if (!app.Init()) return app.Shutdown();

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!g_quit && app.Running()) {
        float dt = 0.0f;
        if (options.fixedDt) {
            dt = static_cast<float>(*options.fixedDt);
        } else {
            const double period = app.FramePeriod();
            // Frames before the first picture follow none the player saw: each runs at once and
            // lasts one period.
            const bool first = app.Starting();
            if (period > 0.0 && !first)
                std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(period)));
            const auto now = Clock::now();
            // Nothing is shown headless, so the machine's timing has no say in the game clock:
            // each frame lasts the frame-rate target's period and a seed plays the same race
            // from run to run (the window measures its frames, which --record keeps).
            dt = (options.headless || first) && period > 0.0
                     ? static_cast<float>(period)
                     : std::chrono::duration<float>(now - last).count();
            last = now;
        }
        app.Frame(dt);
        if (app.TakeFirstLevelEnd()) {
            const std::string memory = ProcessMemory();
            if (!memory.empty()) engine::Log::Debug("memory after the first level: " + memory);
        }
    }
    return app.Shutdown();
}

}  // namespace app
