#pragma once
// Switches between the race's three virtual cameras: only the active one is live.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/core/Singleton.h"

class CameraManager : public Singleton<CameraManager> {
public:
    // Also the index into the camera array.
    enum class CameraType : int32_t {
        Start = 0,  // from the level clearing until the first tap
        Game = 1,   // from the first tap until the finish
        Final = 2,  // after the player's finish
    };

    const std::vector<engine::Ref<engine::SceneObject>>& Cameras() const { return _cameras; }
    // Deactivates camera `current`, then activates `newOne` (whatever state either was in).
    void CameraSwitch(CameraType current, CameraType newOne);

    template <class B>
    static void Reflect(B& t) {
        t.Field("_cameras", &CameraManager::_cameras);
    }

    // The objects of the virtual cameras, in CameraType order (authored).
    std::vector<engine::Ref<engine::SceneObject>> _cameras;

private:
    engine::SceneObject* CameraObject(CameraType type) const;
};
