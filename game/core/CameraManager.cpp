/*
 * Swaps the live virtual camera by toggling scene objects; an unset camera is logged and that half
 * of the swap is skipped.
 */
#include "game/core/CameraManager.h"

#include <string>

#include "engine/Log.h"

engine::SceneObject* CameraManager::CameraObject(CameraType type) const {
    const auto i = static_cast<size_t>(type);
    if (i >= _cameras.size() || !_cameras[i]) {
        engine::Log::Error("CameraManager: camera " + std::to_string(i) + " is not set");
        return nullptr;
    }
    return _cameras[i].Get();
}

void CameraManager::CameraSwitch(CameraType current, CameraType newOne) {
    // Off before on, so passing the same camera twice leaves it active.
    if (engine::SceneObject* c = CameraObject(current)) c->SetActive(false);
    if (engine::SceneObject* n = CameraObject(newOne)) n->SetActive(true);
}
