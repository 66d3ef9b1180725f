#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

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
    engine::Log::SetMinLevel(options.logLevel);
#ifdef HEXWAY_HAS_ENGINE_TYPES
    engine::RegisterEngineTypes();
#endif
    game::RegisterGameTypes();

    fs::path content = options.contentDir.empty()
                           ? engine::Resources::FindContentRoot(ExecutablePath(executable))
                           : fs::path(options.contentDir);
    std::error_code ec;
    if (content.empty() || !fs::is_directory(content, ec)) {
        engine::Log::Error(content.empty()
                               ? std::string("no content directory next to the executable or in "
                                             "share/hexway; give one with --content DIR")
                               : "--content: " + content.string() + " is not a directory");
        return 1;
    }
    if (options.checkContent) {
        int problems = engine::CheckContent(content);
        engine::Resources::SetContentRoot(content);
        const int levelProblems = game::CheckShippedLevels();
        engine::Log::Info("level rules: " + std::to_string(levelProblems) + " problems");
        engine::Resources::Clear();
        return problems + levelProblems == 0 ? 0 : 1;
    }
    engine::Resources::SetContentRoot(content);

    const fs::path dataDir =
        options.dataDir.empty() ? engine::Platform::DefaultDataDir() : fs::path(options.dataDir);
    engine::Platform::UseDataDir(dataDir);  // on failure the run goes on in memory (logged)
    if (options.seed) engine::Random::Seed(*options.seed);

    if (!options.headless) engine::Log::Info("no window backend in this build; running headless");

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int status = 0;
    {
        engine::World world;
        engine::InstallSceneBuilder(world);
        if (!engine::LoadScene(world, options.scene)) {
            engine::Log::Error("scene \"" + options.scene + "\" could not be loaded");
            status = 1;
        } else {
            // The bot and the map's trails ride on one object of their own, kept across loads.
            engine::SceneObject& aids = world.CreateObject("Autoplay");
            world.DontDestroyOnLoad(aids);
            game::RunnerTrails* trails = nullptr;
            if (!options.map.empty()) trails = &aids.AddComponent<game::RunnerTrails>();
            long long results = 0;
            bool mapWritten = false;
            if (options.autoplay) {
                auto& bot = aids.AddComponent<game::AutoplayBot>();
                bot.onResult = [&](const game::RaceResult& r) {
                    std::printf("%s\n", r.Line().c_str());
                    std::fflush(stdout);
                    ++results;
                    if (!options.map.empty())
                        mapWritten = game::WriteCourseMap(world, options.map, trails);
                };
            }
            engine::Ref<GameManager> race = world.FindObjectOfType<GameManager>();
            using Clock = std::chrono::steady_clock;
            auto last = Clock::now();
            long long frames = 0;
            while (!g_quit) {
                if (options.frames && frames >= *options.frames) break;
                if (options.levels && results >= *options.levels) break;
                if (options.seconds && world.time().time >= *options.seconds - 1e-9) break;
                float dt = 0.0f;
                if (options.fixedDt) {
                    dt = static_cast<float>(*options.fixedDt);
                } else {
                    // Paced to the game's frame-rate target (60 when it sets none).
                    const int fps = world.targetFrameRate > 0 ? world.targetFrameRate : 60;
                    const auto due = last + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / fps));
                    std::this_thread::sleep_until(due);
                    const auto now = Clock::now();
                    dt = std::chrono::duration<float>(now - last).count();
                    last = now;
                }
                world.Step(dt);
                engine::Platform::EndFrame();
                ++frames;
                if (race && race->NothingToPlay()) {
                    status = 1;  // the game manager said why
                    break;
                }
            }
            // The picture of the last result stands, unless a later level is still running.
            GameManager* gm = world.FindObjectOfType<GameManager>();
            const bool levelRunning = !gm || gm->status != GameManager::Status::EndLevel;
            if (!options.map.empty() && (!mapWritten || levelRunning) &&
                !game::WriteCourseMap(world, options.map, trails))
                status = 1;
            engine::Log::Info("ran " + std::to_string(frames) + " frames, " +
                              std::to_string(world.time().time) + " s of game time");
        }
        engine::Platform::Flush();
    }
    engine::Platform::Flush();
    return status;
}

}  // namespace app
