// Cost per frame of the headless presentation model in a full level: the camera's draw list over
// the laid tiles, the runners' animators, and a tap hit-tested through a screen of UI.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// One frame of a world with 3,000 tile renderers (a third of them recoloured) and a camera.
void BM_CameraFrameWith3000Tiles(benchmark::State& state) {
    World world;
    auto mesh = Mesh::HexPrism();
    auto shared = std::make_shared<Material>("Tile");
    for (int i = 0; i < 3000; ++i) {
        auto& r = world.CreateObject("tile").AddComponent<MeshRenderer>();
        r.mesh = mesh;
        r.sharedMaterial = shared;
        r.transform().SetPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
        if (i % 3 == 0) r.material().SetColor(Color::Red());
    }
    world.CreateObject("Main Camera").AddComponent<Camera>();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    Graphics::NullBackend().Clear();
}
BENCHMARK(BM_CameraFrameWith3000Tiles)->Unit(benchmark::kMicrosecond);

// Four runners and a popup animating: 12 curves each on a rig of parts, with a looping event.
void BM_FiveAnimatorsFrame(benchmark::State& state) {
    World world;
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1.0f;
    clip->loop = true;
    const char* parts[] = {"Body", "Head", "ArmL", "ArmR"};
    for (const char* p : parts)
        for (const char* prop : {"localPosition.y", "localEulerAngles.x", "localScale.y"})
            clip->curves.push_back({p, prop, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"idle1", AnimatorParameterType::Trigger}};
    controller->states = {{"Run", clip}};
    for (int i = 0; i < 5; ++i) {
        SceneObject& rig = world.CreateObject("runner");
        for (const char* p : parts) world.CreateObject(p, &rig.transform());
        rig.AddComponent<Animator>().controller = controller;
    }
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FiveAnimatorsFrame)->Unit(benchmark::kMicrosecond);

// A tap resolved against a screen of 200 images and 20 buttons on three canvases.
void BM_ButtonAtOverAScreenOfUi(benchmark::State& state) {
    Input::Reset();
    World world;
    for (int c = 0; c < 3; ++c) {
        SceneObject& root = world.CreateObject("canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<CanvasScaler>();
        root.AddComponent<Canvas>().sortingOrder = c;
        for (int i = 0; i < 70; ++i) {
            SceneObject& o = world.CreateObject("element", &root.transform());
            auto& rt = o.AddComponent<RectTransform>();
            rt.sizeDelta = {100, 100};
            rt.SetAnchoredPosition(
                {static_cast<float>((i % 7) * 120 - 360), static_cast<float>((i / 7) * 120 - 600)});
            o.AddComponent<Image>();
            if (i % 10 == 0) o.AddComponent<Button>();
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::ButtonAt({540.0f, 960.0f}));
    Input::Reset();
}
BENCHMARK(BM_ButtonAtOverAScreenOfUi)->Unit(benchmark::kMicrosecond);

}  // namespace
