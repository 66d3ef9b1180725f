#pragma once
// What one World draws, kept as lists that components join when they are enabled and leave when
// they are disabled (no scan of the world per frame): cameras, mesh renderers, labels, particle
// effects, lights, virtual cameras and root canvases. Made when the first of them is enabled,
// dropped when the last one leaves. Its render step runs the backend's frame: BeginFrame, each
// camera in depth order, each root canvas in sortingOrder, EndFrame.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class World;
class Camera;
class MeshRenderer;
class TextMesh;
class ParticleSystem;
class Light;
class VirtualCamera;
class Canvas;

class RenderScene {
public:
    explicit RenderScene(World& world);
    ~RenderScene();
    RenderScene(const RenderScene&) = delete;
    RenderScene& operator=(const RenderScene&) = delete;

    // The scene of `world`, or nullptr while nothing of it is enabled.
    static RenderScene* Find(const World& world);
    static RenderScene& Get(World& world);

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(VirtualCamera& v);
    void Remove(VirtualCamera& v);
    void Add(Canvas& c);
    void Remove(Canvas& c);

    // Enabled cameras, lights, virtual cameras and root canvases in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Enabled renderers, labels and effects in no particular order.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_.items; }
    const std::vector<TextMesh*>& labels() const { return labels_.items; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_.items; }

    // The render step of the frame.
    void Render();

private:
    // Unordered, O(1) removal by swapping the last item into the gap.
    template <class T>
    struct List {
        std::vector<T*> items;
        std::unordered_map<const T*, size_t> index;
        void Add(T* t) {
            if (index.emplace(t, items.size()).second) items.push_back(t);
        }
        void Remove(T* t);
    };
    template <class T>
    void AddOrdered(std::vector<T*>& list, T* t);
    template <class T>
    void RemoveOrdered(std::vector<T*>& list, T* t);
    template <class T>
    void RemoveFrom(List<T>& list, T* t);
    void DropIfEmpty();

    World& world_;
    int hook_ = 0;
    bool inRender_ = false;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<Canvas*> canvases_;
    List<MeshRenderer> renderers_;
    List<TextMesh> labels_;
    List<ParticleSystem> particles_;
    // Reused every frame, so a steady frame allocates nothing.
    std::vector<Camera*> cameraOrder_;
    std::vector<Canvas*> canvasOrder_;
    std::vector<CameraFrame> cameraFrames_;
    CanvasFrame canvasFrame_;
};

}  // namespace engine
