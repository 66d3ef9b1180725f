/*
 * Adds depth to the texture modes its camera already has, keeping those.
 */
#include "game/presentation/CameraDepthBehaviour.h"

#include "engine/render/Camera.h"

void CameraDepthBehaviour::Awake() {
    if (engine::Camera* cam = GetComponent<engine::Camera>())
        cam->depthTextureMode |= engine::kDepthTextureDepth;
}
