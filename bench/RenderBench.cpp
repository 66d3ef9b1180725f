// The renderer on Mesa's llvmpipe (SDL's offscreen driver, no display), at 540 x 960, on a race
// of the shipped game: the main scene with the bot playing the first level, 5 s in. Where
// content has no mesh yet, each renderer is given the primitive of its collider (tiles, islands,
// runners, the water), so the frame holds what a dressed race will.
//   BM_GlRaceFrame           the GL backend drawing one captured race frame (all passes, GPU
//                            finished); counters: draw calls, instances, triangles (colour
//                            passes), shadow casters
//   BM_BareInstancedDraw     the triangles the GL backend draws of the same frame (its colour
//                            passes': in view, not faded away), one flat instanced call per mesh,
//                            into a target like the GL backend's picture: same size, same
//                            samples (HEXWAY_BENCH_MSAA sets both), depth-tested, resolved;
//                            counters: draw calls, triangles
//   BM_GlRaceFrameOverBare   the two above in turns, a race frame then the bare draw of its
//                            triangles, so that both meet the same load on a busy machine;
//                            counters: race_ms, bare_ms (CPU time each) and ratio (race / bare)
//   BM_BuildRaceDrawLists    CPU: the render step building and handing over the frame's lists
//   BM_WholeGameFrame        one whole frame of the game with the GL backend (GPU finished)
// The GL cases report the process's CPU time, llvmpipe's rasterising threads included: the work
// a frame costs, which a loaded machine stretches far less than the wall-clock time.
// HEXWAY_BENCH_SHOT=file.png writes the measured frame.
// Under callgrind (`valgrind --tool=callgrind --collect-atstart=no`) only the measured loops of
// the GL cases are counted: instruction counts do not depend on the machine's load. Divide by the
// iterations reported.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <stb_image_write.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define HEXWAY_BENCH_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define HEXWAY_BENCH_TOGGLE_COLLECT() ((void)0)
#endif

#include "bench/MainSceneBench.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/gl/GlReferenceDraw.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "game/GameTypes.h"
#include "game/presentation/AutoplayBot.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;
// Frames of the first level before the measured one: mid-race, the runners on a causeway.
constexpr int kRaceFrames = 300;

// Hands nothing on: what is left is the cost of building the lists.
class SinkBackend : public engine::RenderBackend {
public:
    void BeginFrame(const engine::FrameInfo&) override {}
    void SubmitCamera(const engine::CameraFrame& f) override { draws += f.draws.size(); }
    void SubmitCanvas(const engine::CanvasFrame& f) override { draws += f.draws.size(); }
    void EndFrame() override {}
    size_t draws = 0;
};

// A primitive for each renderer the content leaves without a mesh, from its collider.
void Dress(engine::World& world) {
    auto hex = engine::Mesh::HexPrism();
    for (engine::MeshRenderer* r : world.FindObjectsOfType<engine::MeshRenderer>(true)) {
        if (r->mesh) continue;
        engine::SceneObject& o = r->gameObject();
        if (auto* h = o.GetComponent<engine::HexPrismCollider>())
            r->mesh = h->radius == 0.5f && h->height == 0.2f
                          ? hex
                          : engine::Mesh::HexPrism(h->radius, h->height);
        else if (auto* c = o.GetComponent<engine::CapsuleCollider>())
            r->mesh = engine::Mesh::Capsule(c->radius, c->height);
        else if (auto* s = o.GetComponent<engine::SphereCollider>())
            r->mesh = engine::Mesh::Sphere(s->radius);
        else if (auto* b = o.GetComponent<engine::BoxCollider>(); b && !b->isTrigger)
            r->mesh = engine::Mesh::Box(b->size);
        else
            r->mesh = hex;
        if (o.name == "Water") {
            r->mesh = engine::Mesh::Plane(400.0f, 40);
            r->material().shader = "Water";
        }
    }
}

struct Race {
    std::unique_ptr<engine::sdl::Window> window;
    std::unique_ptr<engine::gl::GlRenderBackend> gl;
    std::unique_ptr<engine::World> world;
    engine::CameraFrame camera;
    std::vector<engine::CanvasFrame> canvases;

    bool Open(benchmark::State& state) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::sdl::WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        config.highDpi = false;
        config.msaaSamples = 0;  // the backend multisamples its own picture
        config.vsync = false;
        std::string error;
        window = engine::sdl::Window::Open(config, error);
        if (!window) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return false;
        }
        // HEXWAY_BENCH_MSAA / HEXWAY_BENCH_SHADOW (samples, texels) tell where the time goes.
        engine::gl::GlBackendOptions options;
        if (const char* v = std::getenv("HEXWAY_BENCH_MSAA")) options.msaaSamples = std::atoi(v);
        if (const char* v = std::getenv("HEXWAY_BENCH_SHADOW"))
            options.shadowMapSize = std::atoi(v);
        gl = std::make_unique<engine::gl::GlRenderBackend>(options);
        engine::Input::Reset();
        engine::Input::SetScreenSize(kWidth, kHeight);
        world = std::make_unique<engine::World>();
        if (!bench::LoadMainScene(*world, state)) return false;
        engine::SceneObject& aids = world->CreateObject("Autoplay");
        world->DontDestroyOnLoad(aids);
        aids.AddComponent<game::AutoplayBot>();
        engine::Graphics::SetBackend(nullptr);
        // HEXWAY_BENCH_FRAMES: how many frames the bot plays before the frame is captured.
        int frames = kRaceFrames;
        if (const char* v = std::getenv("HEXWAY_BENCH_FRAMES")) frames = std::atoi(v);
        world->StepFrames(frames, kDt);
        Dress(*world);
        // Capture one frame as the null backend keeps it.
        engine::NullRenderBackend& null = engine::Graphics::NullBackend();
        null.Clear();
        world->Step(kDt);
        if (null.cameras.empty()) {
            state.SkipWithError("no camera frame");
            return false;
        }
        camera = null.cameras.back();
        canvases = null.canvases;
        null.Clear();
        return true;
    }
    ~Race() {
        engine::Graphics::SetBackend(nullptr);
        world.reset();
        gl.reset();
        engine::Resources::Clear();
        engine::Input::Reset();
    }
};

void DrawCaptured(Race& race) {
    const engine::FrameInfo info{kWidth, kHeight, 15.0f, 1};
    race.gl->BeginFrame(info);
    race.gl->SubmitCamera(race.camera);
    for (const engine::CanvasFrame& c : race.canvases) race.gl->SubmitCanvas(c);
    race.gl->EndFrame();
    engine::gl::GlRenderBackend::WaitForGpu();
}

void BM_GlRaceFrame(benchmark::State& state) {
    Race race;
    if (!race.Open(state)) return;
    // The driver compiles shaders on first use: not part of a frame's cost.
    for (int i = 0; i < 3; ++i) DrawCaptured(race);
    if (const char* shot = std::getenv("HEXWAY_BENCH_SHOT")) {
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = race.gl->ReadPixels(w, h);
        stbi_write_png(shot, w, h, 4, rgba.data(), w * 4);
    }
    HEXWAY_BENCH_TOGGLE_COLLECT();
    for (auto _ : state) DrawCaptured(race);
    HEXWAY_BENCH_TOGGLE_COLLECT();
    const engine::gl::GlFrameStats& s = race.gl->lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["frame_draws"] = static_cast<double>(race.camera.draws.size());
    state.counters["msaa"] = race.gl->msaaSamples();
}
BENCHMARK(BM_GlRaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

void BM_BareInstancedDraw(benchmark::State& state) {
    Race race;
    if (!race.Open(state)) return;
    engine::gl::GlReferenceDraw bare(kWidth, kHeight, race.gl->msaaSamples());
    int calls = bare.Draw(race.camera);
    HEXWAY_BENCH_TOGGLE_COLLECT();
    for (auto _ : state) calls = bare.Draw(race.camera);
    HEXWAY_BENCH_TOGGLE_COLLECT();
    state.counters["draw_calls"] = calls;
    state.counters["triangles"] = bare.triangles();
    state.counters["msaa"] = race.gl->msaaSamples();
}
BENCHMARK(BM_BareInstancedDraw)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime();

// CPU seconds of the whole process, llvmpipe's rasterising threads included.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_GlRaceFrameOverBare(benchmark::State& state) {
    Race race;
    if (!race.Open(state)) return;
    engine::gl::GlReferenceDraw bare(kWidth, kHeight, race.gl->msaaSamples());
    for (int i = 0; i < 3; ++i) {
        DrawCaptured(race);
        bare.Draw(race.camera);
    }
    double raceSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        const double start = ProcessSeconds();
        DrawCaptured(race);
        const double between = ProcessSeconds();
        bare.Draw(race.camera);
        raceSeconds += between - start;
        bareSeconds += ProcessSeconds() - between;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["race_ms"] = 1e3 * raceSeconds / frames;
    state.counters["bare_ms"] = 1e3 * bareSeconds / frames;
    state.counters["ratio"] = bareSeconds > 0.0 ? raceSeconds / bareSeconds : 0.0;
}
BENCHMARK(BM_GlRaceFrameOverBare)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0)
    ->MeasureProcessCPUTime();

void BM_BuildRaceDrawLists(benchmark::State& state) {
    Race race;
    if (!race.Open(state)) return;
    SinkBackend sink;
    engine::Graphics::SetBackend(&sink);
    engine::RenderScene* scene = engine::RenderScene::Find(*race.world);
    for (auto _ : state) scene->Render();
    state.counters["items"] =
        static_cast<double>(sink.draws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildRaceDrawLists)->Unit(benchmark::kMicrosecond);

void BM_WholeGameFrame(benchmark::State& state) {
    Race race;
    if (!race.Open(state)) return;
    engine::Graphics::SetBackend(race.gl.get());
    for (auto _ : state) {
        race.world->Step(kDt);
        engine::Graphics::Present();
        engine::gl::GlRenderBackend::WaitForGpu();
    }
    state.counters["draw_calls"] = race.gl->lastFrameStats().drawCalls;
}
BENCHMARK(BM_WholeGameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

}  // namespace
