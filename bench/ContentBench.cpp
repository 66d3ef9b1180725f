// Cost of building levels from content and of a preferences write.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/MainSceneBench.h"
#include "engine/Color.h"
#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/platform/Prefs.h"
#include "game/GameTypes.h"
#include "game/level_management/LevelSetPrefab.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Stands in for the course components: scalars, colours, a reference and a persistent call.
class CoursePiece : public Component {
public:
    float speed = 1.0f;
    int index = 0;
    Color tint;
    glm::vec3 offset{0.0f};
    Ref<SceneObject> end;
    InspectorEvent onReached;
    void Reached() {}
    template <class B>
    static void Reflect(B& t) {
        t.Field("speed", &CoursePiece::speed)
            .Field("index", &CoursePiece::index)
            .Field("tint", &CoursePiece::tint)
            .Field("offset", &CoursePiece::offset)
            .Field("end", &CoursePiece::end)
            .Field("onReached", &CoursePiece::onReached);
        t.Method("Reached", &CoursePiece::Reached);
    }
};

struct BenchContent {
    fs::path root;
    std::string largest;  // content path of the largest template
};

// The generated content goes when the benchmarks end.
struct GeneratedDir {
    fs::path path;
    ~GeneratedDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};
GeneratedDir g_generated;

// The largest template of the shipped content, or, while the content has none of a level's
// size, a level-sized one: 12 islands (each an instance of an island template of 8 objects),
// 12 bridges of 20 tiles.
const BenchContent& Content() {
    static const BenchContent c = [] {
        RegisterComponent<CoursePiece>("CoursePiece");
        game::RegisterGameTypes();
        BenchContent out;
        out.root = fs::temp_directory_path() / ("hexway-bench-" + std::to_string(::getpid()));
        fs::create_directories(out.root / "levels");
        g_generated.path = out.root;
        nlohmann::json island = {{"name", "Island"}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 7; ++i)
            island["children"].push_back(
                {{"name", "Part" + std::to_string(i)},
                 {"position", {i, 0, 0}},
                 {"components",
                  {{"CoursePiece",
                    {{"speed", 2.0}, {"index", i}, {"tint", "#FF8040FF"}, {"end", "."}}}}}});
        std::ofstream(out.root / "levels/island.json") << island.dump(1);
        nlohmann::json level = {{"name", "Level"}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 12; ++i) {
            level["children"].push_back({{"template", "levels/island"},
                                         {"name", "Island" + std::to_string(i)},
                                         {"position", {0, 0, i * 20}},
                                         {"overrides", {{"Part3", {{"active", false}}}}}});
            nlohmann::json bridge = {{"name", "Bridge" + std::to_string(i)},
                                     {"children", nlohmann::json::array()}};
            for (int t = 0; t < 20; ++t) {
                const std::string self = "Bridge" + std::to_string(i) + "/Tile" + std::to_string(t);
                bridge["children"].push_back(
                    {{"name", "Tile" + std::to_string(t)},
                     {"position", {0, 0, t}},
                     {"components",
                      {{"CoursePiece",
                        {{"index", t},
                         {"end", self},
                         {"onReached", {{{"target", self}, {"method", "Reached"}}}}}}}}});
            }
            level["children"].push_back(bridge);
        }
        std::ofstream(out.root / "levels/generated_level.json") << level.dump(1);
        out.largest = "levels/generated_level";
        // Prefer a larger authored template once the content has one.
        const fs::path shipped = fs::path(HEXWAY_BENCH_CONTENT);
        uintmax_t best = fs::file_size(out.root / "levels/generated_level.json");
        std::error_code ec;
        if (fs::is_directory(shipped, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(shipped, ec)) {
                if (!e.is_regular_file() || e.path().extension() != ".json") continue;
                const std::string rel = e.path().lexically_relative(shipped).generic_string();
                if (rel.rfind("scenes/", 0) == 0 || e.file_size() <= best) continue;
                std::ifstream in(e.path());
                const auto doc = nlohmann::ordered_json::parse(in, nullptr, false, true);
                if (doc.is_discarded() ||
                    content::KindOfDocument(doc) != content::DocumentKind::Template)
                    continue;
                best = e.file_size();
                out.root = shipped;
                out.largest = rel;
            }
        }
        return out;
    }();
    return c;
}

// Parsing and building the largest template, 1,000 times (each time from the file).
void BM_LoadLargestTemplate1000(benchmark::State& state) {
    const BenchContent& c = Content();
    Resources::SetContentRoot(c.root);
    World world;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Resources::Clear();
            SceneObject* t = Resources::LoadTemplate(world, c.largest);
            if (!t) state.SkipWithError("the template did not load");
            benchmark::DoNotOptimize(t);
            world.DestroyImmediate(*t);
        }
    }
    state.SetLabel(c.largest);
}
BENCHMARK(BM_LoadLargestTemplate1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading and building every shipped level template again, their shared parts already built:
// what the level loads add now that a level is not kept built once it has been instantiated.
void BM_RebuildShippedLevels(benchmark::State& state) {
    bench::UseShippedContent();
    World world;
    const auto set = Resources::Load<Korvel::LevelManagement::LevelSetPrefab>("config/level_set");
    if (!set || set->levelPrefabs.empty()) {
        state.SkipWithError("no level set");
        return;
    }
    const auto buildAll = [&] {
        for (const std::string& path : set->levelPrefabs) {
            SceneObject* t = Resources::LoadTemplate(world, path);
            if (!t) state.SkipWithError("a level did not load");
            benchmark::DoNotOptimize(t);
            Resources::ReleaseTemplate(world, path);
        }
    };
    buildAll();  // the parts, as the first level builds them
    for (auto _ : state) buildAll();
    state.counters["levels"] = static_cast<double>(set->levelPrefabs.size());  // per iteration
    Resources::Clear();
}
BENCHMARK(BM_RebuildShippedLevels)->Unit(benchmark::kMillisecond);

// Instantiating the (loaded once) largest template 1,000 times, as a level load does.
void BM_InstantiateLargestTemplate1000(benchmark::State& state) {
    const BenchContent& c = Content();
    Resources::SetContentRoot(c.root);
    World world;
    SceneObject* t = Resources::LoadTemplate(world, c.largest);
    if (!t) {
        state.SkipWithError("the template did not load");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            SceneObject& copy = world.Instantiate(*t);
            benchmark::DoNotOptimize(&copy);
            world.DestroyImmediate(copy);
        }
    }
    state.SetLabel(c.largest);
}
BENCHMARK(BM_InstantiateLargestTemplate1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One preferences write: temporary file, flush to the disk, rename.
void BM_PrefsWrite(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("hexway-prefs-" + std::to_string(::getpid()));
    Prefs prefs(dir / "prefs.json");
    prefs.SetInt("level_progress", 3);
    prefs.SetInt("vibrationIsON", 1);
    prefs.SetInt("KUIisSoundON", 1);
    prefs.SetInt("KUILevel", 4);
    int coins = 0;
    for (auto _ : state) {
        prefs.SetInt("coins", ++coins);
        if (!prefs.Flush()) state.SkipWithError("write failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
