#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/Frontend.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRules.h"
#include "game/presentation/AutoplayBot.h"
#include "game/presentation/CourseMap.h"
#if __has_include("engine/EngineTypes.h")
#include "engine/EngineTypes.h"
#define HEXWAY_HAS_ENGINE_TYPES 1
#endif

namespace fs = std::filesystem;

namespace app {

// The bot and the map's trails ride on one object of their own, kept across loads.
struct AutoplayAids {
    game::RunnerTrails* trails = nullptr;
    long long results = 0;
    bool mapWritten = false;
    // Says when no level of the level set can be built: the run ends then, with status 1.
    engine::Ref<GameManager> race;
};

App::App(Options options, fs::path executable)
    : options_(std::move(options)), executable_(std::move(executable)) {}

App::~App() {
    if (started_) Shutdown();
}

bool App::InitContent() {
    fs::path content = options_.contentDir.empty() ? engine::Resources::FindContentRoot(executable_)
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
    if (options_.checkContent) {
        int problems = engine::CheckContent(content);
        engine::Resources::SetContentRoot(content);
        const int levelProblems = game::CheckShippedLevels();
        engine::Log::Info("level rules: " + std::to_string(levelProblems) + " problems");
        engine::Resources::Clear();
        status_ = problems + levelProblems == 0 ? 0 : 1;
        return false;
    }
    engine::Resources::SetContentRoot(content);
    return true;
}

bool App::Init() {
    engine::Log::SetMinLevel(options_.logLevel);
#ifdef HEXWAY_HAS_ENGINE_TYPES
    engine::RegisterEngineTypes();
#endif
    game::RegisterGameTypes();
    if (!InitContent()) return false;

    const fs::path dataDir =
        options_.dataDir.empty() ? engine::Platform::DefaultDataDir() : fs::path(options_.dataDir);
    engine::Platform::UseDataDir(dataDir);  // on failure the run goes on in memory (logged)
    if (options_.seed) engine::Random::Seed(*options_.seed);

    // A headless run draws nothing unless a screenshot is asked for, which renders offscreen.
    if (!options_.headless || !options_.screenshot.empty()) {
        FrontendConfig config;
        config.width = options_.width;
        config.height = options_.height;
        config.offscreen = options_.headless;
        config.sound = !options_.headless;
        config.dataDir = dataDir;
        std::string error;
        frontend_ = Frontend::Open(config, error);
        if (!frontend_) {
            engine::Log::Error(error);
            status_ = 1;
            return false;
        }
    }

    started_ = true;
    world_ = std::make_unique<engine::World>();
    engine::InstallSceneBuilder(*world_);
    if (!engine::LoadScene(*world_, options_.scene)) {
        engine::Log::Error("scene \"" + options_.scene + "\" could not be loaded");
        status_ = 1;
        return false;
    }
    engine::SceneObject& aidsObject = world_->CreateObject("Autoplay");
    world_->DontDestroyOnLoad(aidsObject);
    aids_ = std::make_unique<AutoplayAids>();
    if (!options_.map.empty()) aids_->trails = &aidsObject.AddComponent<game::RunnerTrails>();
    aids_->race = world_->FindObjectOfType<GameManager>();
    if (options_.autoplay) {
        auto& bot = aidsObject.AddComponent<game::AutoplayBot>();
        bot.onResult = [this](const game::RaceResult& r) {
            std::printf("%s\n", r.Line().c_str());
            std::fflush(stdout);
            ++aids_->results;
            if (!options_.map.empty())
                aids_->mapWritten = game::WriteCourseMap(*world_, options_.map, aids_->trails);
        };
    }
    return true;
}

bool App::Running() const {
    if (!world_ || !aids_ || quitRequested_) return false;
    if (frontend_ && frontend_->closed()) return false;
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.levels && aids_->results >= *options_.levels) return false;
    if (options_.seconds && world_->time().time >= *options_.seconds - 1e-9) return false;
    if (aids_->race && aids_->race->NothingToPlay()) return false;
    return true;
}

void App::Frame(float dt) {
    if (!world_) return;
    if (frontend_) frontend_->BeginFrame(*world_);
    world_->Step(dt);
    if (frontend_) frontend_->EndFrame(*world_);
    engine::Platform::EndFrame();
    ++frames_;
    if (aids_ && aids_->race && aids_->race->NothingToPlay()) status_ = 1;  // the game said why
}

double App::FramePeriod() const {
    if (options_.fixedDt) return 0.0;
    if (frontend_ && frontend_->pacedBySwap()) return 0.0;
    // The game's frame-rate target, 60 when it sets none.
    const int fps = world_ && world_->targetFrameRate > 0 ? world_->targetFrameRate : 60;
    return 1.0 / fps;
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
}

int App::Shutdown() {
    if (!started_) return status_;
    started_ = false;
    if (world_) {
        if (aids_) {
            WriteEndOfRunFiles();
            engine::Log::Info("ran " + std::to_string(frames_) + " frames, " +
                              std::to_string(world_->time().time) + " s of game time");
        }
        engine::Platform::Flush();
        world_.reset();
    }
    engine::Platform::Flush();
    // After the world: its sources stop their voices on the way out.
    frontend_.reset();
    return status_;
}

namespace {

std::atomic<bool> g_quit{false};

void OnSignal(int) {
    g_quit = true;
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
            if (period > 0.0)
                std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(period)));
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        app.Frame(dt);
    }
    return app.Shutdown();
}

}  // namespace app
