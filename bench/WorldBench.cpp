// Cost of the frame, of instantiation and of tweens.
#include <benchmark/benchmark.h>

#include "engine/Tween.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Overriding Update puts the update bit in this type's hook mask. Inert overrides no hook, so the
// two classes separate objects with per-frame work from objects that merely exist.
class Spinner : public Component {
public:
    float angle = 0.0f;
    void Update() override { angle += world().time().deltaTime; }
};

class Inert : public Component {
public:
    int value = 0;
    template <class B>
    static void Reflect(B& t) {
        t.Field("value", &Inert::value);
    }
};

// One frame with 10,000 objects of which 2,000 have an Update.
void BM_FrameTenThousandObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        SceneObject& o = world.CreateObject("o");
        if (i % 5 == 0)
            o.AddComponent<Spinner>();
        else
            o.AddComponent<Inert>();
    }
    // The first frame runs before timing starts, so one-off work on 10,000 new objects stays out
    // of the measured frames.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameTenThousandObjects)->Unit(benchmark::kMicrosecond);

// Instantiating a 10-object template 2,000 times.
void BM_Instantiate2000(benchmark::State& state) {
    World world;
    SceneObject& t = world.CreateTemplate("t");
    t.AddComponent<Inert>();
    // Nine children under the root make up the 10 objects of the template.
    for (int i = 0; i < 9; ++i) world.CreateTemplate("c", &t.transform()).AddComponent<Inert>();
    for (auto _ : state) {
        for (int i = 0; i < 2000; ++i) world.Instantiate(t);
        state.PauseTiming();
        // Cleanup is untimed. Destroy is called on parentless objects only, so a copy's children
        // are not passed to it one by one.
        for (SceneObject* o : world.FindGameObjectsWithTag("Untagged"))
            if (!o->transform().parent()) world.Destroy(*o);
        // A zero delta runs a frame without advancing game time.
        world.Step(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate2000)->Unit(benchmark::kMillisecond);

// 1,000 running tweens, one frame.
void BM_ThousandTweens(benchmark::State& state) {
    World world;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = world.CreateObject("o");
        // A duration of 1e9 seconds with endless loops keeps each tween running however many
        // iterations are measured.
        DOMoveY(o.transform(), 10.0f, 1e9f).SetLoops(-1, LoopType::Yoyo);
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.tweens().Update(1.0f / 60.0f, 1.0f / 60.0f);
}
BENCHMARK(BM_ThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
