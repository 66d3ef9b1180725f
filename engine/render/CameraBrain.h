#pragma once
// Drives the Camera on its object from the virtual cameras: after all per-frame updates it takes
// the best live virtual camera (see VirtualCamera.h) and moves the camera there, blending from
// where the camera was over `defaultBlend` seconds of game time (ease in and out) whenever the
// best virtual camera changes. The first one is cut to at once.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

class CameraBrain : public Component {
public:
    float defaultBlend = 2.0f;  // seconds; 0 cuts
    // Width / height of the screen the virtual cameras' fields of view are authored for; the
    // camera then keeps their horizontal view on its own screen. 0 takes them as they stand.
    float lensReferenceAspect = 0.0f;

    // The virtual camera shown (the blend's destination), or nullptr.
    VirtualCamera* activeCamera() const { return active_.Get(); }
    bool isBlending() const { return blending_; }
    // Best live virtual camera in the current world, or nullptr.
    static VirtualCamera* FindBest(const World& world);

    void LateUpdate() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("defaultBlend", &CameraBrain::defaultBlend);
        t.Field("lensReferenceAspect", &CameraBrain::lensReferenceAspect);
    }

private:
    void Apply(const CameraState& s);
    Ref<VirtualCamera> active_;
    CameraState from_;
    float blendTime_ = 0.0f;
    bool blending_ = false;
};

}  // namespace engine
