#include "game/presentation/CameraAutoFOV.h"

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"

float CameraAutoFOV::VerticalFovFor(float aspect) const {
    const float horizontal = 2.0f * std::atan(std::tan(glm::radians(referenceVerticalFOV) * 0.5f) *
                                              referenceAspectRatio);
    return glm::degrees(2.0f * std::atan(std::tan(horizontal * 0.5f) / aspect));
}

void CameraAutoFOV::Awake() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Log::Error("CameraAutoFOV on \"" + gameObject().name + "\": no main camera");
        return;
    }
    const float aspect = cam->aspect();
    if (!(aspect > 0.0f) || !(referenceAspectRatio > 0.0f)) return;
    cam->fieldOfView = VerticalFovFor(aspect);
    // Where a brain drives the lens from virtual cameras, their views are authored for the same
    // reference screen and are fitted the same way.
    if (auto* brain = cam->GetComponent<engine::CameraBrain>())
        brain->lensReferenceAspect = referenceAspectRatio;
}
