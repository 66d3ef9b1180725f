/*
 * Keeps one scene per World in a static map and draws it from a hook on that world's render phase.
 * Get makes the scene and its constructor registers the hook; the Add and Remove overloads then
 * change the lists that Render reads. Removals end in DropIfEmpty, which may delete the scene they
 * were called on. Render sorts copies of the camera and canvas lists and submits their frames
 * between BeginFrame and EndFrame.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMesh.h"

namespace engine {

namespace {
std::unordered_map<const World*, std::unique_ptr<RenderScene>>& Scenes() {
    static std::unordered_map<const World*, std::unique_ptr<RenderScene>> scenes;
    return scenes;
}
}  // namespace

// Fills the gap with the last item: removing B from [A, B, C, D] leaves [A, D, C], with D's stored
// index changed from 3 to 1.
template <class T>
void RenderScene::List<T>::Remove(T* t) {
    if (!Holds(t)) return;
    const size_t i = t->renderListIndex_;
    t->renderListIndex_ = SIZE_MAX;
    // The last item is only popped. Moving it onto itself would write its old index back over the
    // SIZE_MAX just set.
    if (i + 1 != items.size()) {
        items[i] = items.back();
        items[i]->renderListIndex_ = i;
    }
    items.pop_back();
    // When a level's tiles leave in the order they came, the items moved into their places are
    // the ones before the back, in turn: ask for one a few removals ahead, whose place is written
    // then (thousands of renderers are out of the cache by the time they move).
    constexpr size_t kAhead = 8;
    // Taken after the pop; the size check also keeps the unsigned subtraction from wrapping.
    if (items.size() > kAhead)
        __builtin_prefetch(&items[items.size() - kAhead]->renderListIndex_, 1);
}

template <class T>
void RenderScene::AddOrdered(std::vector<T*>& list, T* t) {
    if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
}

// Shifts the later items down, so the rest stay in enable order. DropIfEmpty comes last because it
// may delete this object.
template <class T>
void RenderScene::RemoveOrdered(std::vector<T*>& list, T* t) {
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
    DropIfEmpty();
}

template <class T>
void RenderScene::RemoveFrom(List<T>& list, T* t) {
    list.Remove(t);
    DropIfEmpty();
}

void RenderScene::Add(Camera& c) {
    AddOrdered(cameras_, &c);
}

void RenderScene::Remove(Camera& c) {
    RemoveOrdered(cameras_, &c);
}

void RenderScene::Add(MeshRenderer& r) {
    renderers_.Add(&r);
}

void RenderScene::Remove(MeshRenderer& r) {
    RemoveFrom(renderers_, &r);
}

void RenderScene::Add(TextMesh& t) {
    labels_.Add(&t);
}

void RenderScene::Remove(TextMesh& t) {
    RemoveFrom(labels_, &t);
}

void RenderScene::Add(ParticleSystem& p) {
    // Effects inside a canvas are drawn by the canvas, in screen space, sorted with the UI.
    if (p.gameObject().GetComponentInParent<Canvas>()) return;
    particles_.Add(&p);
}

void RenderScene::Remove(ParticleSystem& p) {
    // An effect that Add turned away is not in the list, so only the empty check has any effect.
    RemoveFrom(particles_, &p);
}

void RenderScene::Add(Light& l) {
    AddOrdered(lights_, &l);
}

void RenderScene::Remove(Light& l) {
    RemoveOrdered(lights_, &l);
}

void RenderScene::Add(VirtualCamera& v) {
    AddOrdered(virtualCameras_, &v);
}

void RenderScene::Remove(VirtualCamera& v) {
    RemoveOrdered(virtualCameras_, &v);
}

void RenderScene::Add(Canvas& c) {
    AddOrdered(canvases_, &c);
}

void RenderScene::Remove(Canvas& c) {
    RemoveOrdered(canvases_, &c);
}

RenderScene::RenderScene(World& world) : world_(world) {
    hook_ = world_.AddPhaseHook(FramePhase::Render, [this](float) { Render(); });
}

// The hook captures `this`, so it has to go before the scene does.
RenderScene::~RenderScene() {
    world_.RemovePhaseHook(hook_);
}

RenderScene* RenderScene::Find(const World& world) {
    auto it = Scenes().find(&world);
    return it == Scenes().end() ? nullptr : it->second.get();
}

RenderScene& RenderScene::Get(World& world) {
    // A new key starts as a null pointer, which is how a first request is told from a later one.
    auto& slot = Scenes()[&world];
    if (!slot) slot = std::make_unique<RenderScene>(world);
    return *slot;
}

// The inRender_ test keeps a component that leaves during Render from deleting the scene whose
// loops are still running.
void RenderScene::DropIfEmpty() {
    if (inRender_ || !cameras_.empty() || !lights_.empty() || !virtualCameras_.empty() ||
        !canvases_.empty() || !renderers_.items.empty() || !labels_.items.empty() ||
        !particles_.items.empty())
        return;
    Scenes().erase(&world_);  // deletes this scene; nothing may follow
}

void RenderScene::Render() {
    inRender_ = true;
    RenderBackend& backend = Graphics::Backend();
    FrameInfo info;
    info.screenWidth = Input::screenWidth();
    info.screenHeight = Input::screenHeight();
    info.time = static_cast<float>(world_.time().time);
    info.frame = world_.time().frameCount;
    backend.BeginFrame(info);
    if (Gizmos::enabled)
        if (const PhysicsScene* physics = PhysicsScene::Find(world_)) physics->DrawGizmos();

    // Sorting a copy leaves cameras() in enable order. The sort is stable: depths 0, -1, 0 draw
    // the -1 first, then the two zeros in the order they were enabled.
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Only grows, so the lists inside each frame keep their storage when fewer cameras are
    // enabled.
    if (cameraFrames_.size() < cameraOrder_.size()) cameraFrames_.resize(cameraOrder_.size());
    for (size_t i = 0; i < cameraOrder_.size(); ++i) {
        CameraFrame& f = cameraFrames_[i];
        f.Clear();
        cameraOrder_[i]->BuildFrame(*this, f);
        backend.SubmitCamera(f);
    }

    canvasOrder_.assign(canvases_.begin(), canvases_.end());
    std::stable_sort(
        canvasOrder_.begin(), canvasOrder_.end(),
        [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvasOrder_) {
        // One frame serves every canvas in turn, so its draws are emptied before each build.
        canvasFrame_.draws.clear();
        c->BuildFrame(canvasFrame_);
        backend.SubmitCanvas(canvasFrame_);
    }
    backend.EndFrame();
    // Cleared only once the backend has finished the frame, so gizmos queued above last through
    // all submissions and don't pile up into the next frame.
    Gizmos::Clear();
    inRender_ = false;
}

}  // namespace engine
