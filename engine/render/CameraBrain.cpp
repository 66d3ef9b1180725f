/*
 * Chooses a virtual camera each late update and puts its state, or an eased mix with a stored
 * starting pose, on this object. LateUpdate asks FindBest, restarts the blend state when the
 * choice changes, and hands the result to Apply, which writes both the transform and the lens.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"

namespace engine {

// On equal priority the larger liveSince wins; if that ties too, the earlier one in the list
// stays.
VirtualCamera* CameraBrain::FindBest(const World& world) {
    VirtualCamera* best = nullptr;
    const RenderScene* scene = RenderScene::Find(world);
    if (!scene) return nullptr;
    for (VirtualCamera* v : scene->virtualCameras()) {
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->liveSince() > best->liveSince()))
            best = v;
    }
    return best;
}

void CameraBrain::Apply(const CameraState& s) {
    transform().SetPosition(s.position);
    transform().SetRotation(s.rotation);
    if (Camera* c = GetComponent<Camera>())
        c->fieldOfView =
            lensReferenceAspect > 0.0f
                ? VerticalFovKeepingWidth(s.fieldOfView, lensReferenceAspect, c->aspect())
                : s.fieldOfView;
}

void CameraBrain::LateUpdate() {
    VirtualCamera* best = FindBest(world());
    if (!best) {
        active_.Reset();
        blending_ = false;
        return;
    }
    if (best != active_.Get()) {
        // True also after a frame with no live camera, since that resets both, so the next one is
        // cut to.
        const bool first = !active_ && !blending_;
        active_ = best;
        if (first || defaultBlend <= 0.0f) {
            blending_ = false;
        } else {
            // Blend from wherever the camera is now, even in the middle of another blend.
            from_.position = transform().position();
            from_.rotation = transform().rotation();
            const Camera* c = GetComponent<Camera>();
            from_.fieldOfView = c ? c->fieldOfView : best->fieldOfView;
            blendTime_ = 0.0f;
            blending_ = true;
        }
    }
    // Read anew each frame, so a blend follows a destination that moves.
    const CameraState to = best->State();
    if (!blending_) {
        Apply(to);
        return;
    }
    blendTime_ += world().time().deltaTime;
    const float u = std::clamp(blendTime_ / defaultBlend, 0.0f, 1.0f);
    // A quarter of the way in time is about 0.16 of the way in space.
    const float e = u * u * (3.0f - 2.0f * u);  // ease in and out
    CameraState s;
    s.position = from_.position + (to.position - from_.position) * e;
    s.rotation = glm::slerp(from_.rotation, to.rotation, e);
    s.fieldOfView = from_.fieldOfView + (to.fieldOfView - from_.fieldOfView) * e;
    Apply(s);
    if (u >= 1.0f) blending_ = false;
}

}  // namespace engine
