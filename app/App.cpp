#include "app/App.h"

#include <random>

#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "app/Recording.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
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
    if (!fs::is_directory(content / "scenes", ec)) {
        engine::Log::Error("--content: " + content.string() +
                           " has no scenes folder, so it is not a content directory");
        return 1;
    }
    if (!options.map.empty()) {
        // Found out before the first level rather than after it, once.
        const fs::path folder = fs::absolute(fs::path(options.map), ec).parent_path();
        if (!fs::is_directory(folder, ec)) {
            engine::Log::Error("--map: " + options.map + ": the folder " + folder.string() +
                               " does not exist");
            return 2;
        }
    }
    if (options.checkContent) {
        // The level rules run over the content the check loaded: a broken level is told once.
        const int problems = engine::CheckContent(content, [] {
            const int levelProblems = game::CheckShippedLevels();
            engine::Log::Info("level rules: " + std::to_string(levelProblems) + " problems");
        });
        engine::Resources::Clear();
        return problems == 0 ? 0 : 1;
    }
    engine::Resources::SetContentRoot(content);

    // A replay takes its seed, scene and stored preferences from the recording; a recorded run
    // without --seed draws one, so that the recording can name it.
    Recording replay;
    RunRecorder recorder;
    std::string fileError;
    if (!options.replay.empty() && !replay.Read(options.replay, fileError)) {
        engine::Log::Error(fileError);
        return 2;
    }
    if (!options.record.empty() && !recorder.Open(options.record, fileError)) {
        engine::Log::Error(fileError);
        return 2;
    }
    const bool replaying = !options.replay.empty();
    const std::string scene = replaying ? replay.scene : options.scene;
    uint32_t seed = replaying ? replay.seed : options.seed.value_or(0);
    if (!replaying && !options.seed && !options.record.empty()) seed = std::random_device{}();

    // The bot's races would add to the player's own progress: without a data directory of its
    // own it plays on a fresh one, removed at the end.
    std::optional<TemporaryDataDir> botData;
    if (replaying || (options.autoplay && options.dataDir.empty())) {
        botData.emplace();
        if (!botData->path().empty() && !replaying)
            engine::Log::Info("autoplay: no --data-dir given; playing on a fresh data directory " +
                              botData->path().string() + " (removed at the end)");
    }
    const fs::path dataDir = botData                   ? botData->path()
                             : options.dataDir.empty() ? engine::Platform::DefaultDataDir()
                                                       : fs::path(options.dataDir);
    if (!dataDir.empty())
        engine::Platform::UseDataDir(dataDir);  // on failure the run goes on in memory (logged)
    if (replaying)
        for (const auto& [key, value] : replay.prefs) engine::Platform::Prefs().SetInt(key, value);
    if (options.seed || replaying || !options.record.empty()) engine::Random::Seed(seed);
    recorder.Start(seed, scene, engine::Platform::Prefs().Values());
    engine::Input::SetReplaying(replaying);
    engine::Input::SetObserver(
        [&recorder](uint64_t frame, const engine::PointerEvent& e) { recorder.Event(frame, e); });

    if (!options.headless) engine::Log::Info("no window backend in this build; running headless");

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int status = 0;
    {
        engine::World world;
        engine::InstallSceneBuilder(world);
        if (!engine::LoadScene(world, scene)) {
            engine::Log::Error("scene \"" + scene + "\" could not be loaded");
            status = 1;
        } else if (options.autoplay && !world.FindObjectOfType<GameManager>()) {
            engine::Log::Error("--autoplay: scene \"" + scene + "\" has no race to play");
            status = 2;
        } else {
            // The bot and the map's trails ride on one object of their own, kept across loads.
            engine::SceneObject& aids = world.CreateObject("Autoplay");
            world.DontDestroyOnLoad(aids);
            game::RunnerTrails* trails = nullptr;
            if (!options.map.empty()) trails = &aids.AddComponent<game::RunnerTrails>();
            long long results = 0;
            bool mapWritten = false;
            game::AutoplayBot* bot = nullptr;
            std::vector<std::string> resultLines;
            // A recorded or replayed race reports its results as the bot's do; the bot only
            // watches unless it plays.
            const bool recorded = replaying || !options.record.empty();
            if (options.autoplay || (recorded && world.FindObjectOfType<GameManager>())) {
                bot = &aids.AddComponent<game::AutoplayBot>();
                bot->drive = options.autoplay && !replaying;
                if (options.levelLimit) bot->levelTimeLimit = *options.levelLimit;
                bot->onResult = [&](const game::RaceResult& r) {
                    std::printf("%s\n", r.Line().c_str());
                    std::fflush(stdout);
                    ++results;
                    resultLines.push_back(r.Line());
                    recorder.Result(world.time().frameCount, r.Line());
                    if (r.timedOut) status = 1;
                    if (!options.map.empty())
                        mapWritten = game::WriteCourseMap(world, options.map, trails);
                };
            }
            using Clock = std::chrono::steady_clock;
            auto last = Clock::now();
            long long frames = 0;
            for (const auto& e : replay.events)
                engine::Input::QueueReplayed(world, e.frame, e.event);
            size_t nextScreen = 0;
            while (!g_quit) {
                if (replaying) {
                    if (static_cast<size_t>(frames) >= replay.frameTimes.size()) break;
                } else {
                    if (options.frames && frames >= *options.frames) break;
                    if (options.levels && results >= *options.levels) break;
                    if (bot && bot->TimedOut()) break;  // a stuck level ends the run
                    if (options.seconds && world.time().time >= *options.seconds - 1e-9) break;
                }
                const uint64_t frame = world.time().frameCount + 1;
                while (nextScreen < replay.screens.size() &&
                       replay.screens[nextScreen].frame <= frame) {
                    engine::Input::SetScreenSize(replay.screens[nextScreen].width,
                                                 replay.screens[nextScreen].height);
                    ++nextScreen;
                }
                float dt = 0.0f;
                if (replaying) {
                    dt = replay.frameTimes[static_cast<size_t>(frames)];
                } else if (options.fixedDt) {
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
                recorder.Frame(frame, dt, engine::Input::screenWidth(),
                               engine::Input::screenHeight());
                world.Step(dt);
                engine::Platform::EndFrame();
                ++frames;
            }
            if (!options.record.empty() &&
                !recorder.Finish(static_cast<uint64_t>(frames), RunnerPlaces(world))) {
                engine::Log::Error("--record: " + options.record + ": could not be written");
                status = 1;
            }
            if (replaying) {
                const auto differences = CompareReplay(replay, resultLines, RunnerPlaces(world));
                for (const std::string& d : differences)
                    engine::Log::Error("replay: " + options.replay + ": " + d);
                if (differences.empty())
                    engine::Log::Info("replay: " + std::to_string(resultLines.size()) +
                                      " results and " + std::to_string(replay.runners.size()) +
                                      " runner positions as recorded");
                else
                    status = 1;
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
    engine::Input::SetObserver(nullptr);
    engine::Input::SetReplaying(false);
    return status;
}

}  // namespace app
