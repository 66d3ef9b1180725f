#pragma once
// A camera placement that a CameraBrain can show: where to stand and where to look. Of all live
// (active and enabled) virtual cameras the brain shows the one with the highest priority; on a
// tie, the one made live most recently. Switching a virtual camera's object on or off is how the
// game cuts between its start, race and finish views.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {

struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

class VirtualCamera : public Component {
public:
    int priority = 10;
    // When set, the camera stands at the target's position + followOffset (world axes).
    Ref<SceneObject> follow;
    glm::vec3 followOffset{0.0f, 5.0f, -8.0f};
    // When set, the camera turns to face the target; otherwise it keeps its object's rotation.
    Ref<SceneObject> lookAt;
    float fieldOfView = 60.0f;  // vertical, degrees

    // Where this virtual camera wants the real camera this frame.
    CameraState State() const;
    // Larger for cameras made live later (ties in priority go to the newest).
    uint64_t liveSince() const { return liveSince_; }

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("priority", &VirtualCamera::priority);
        t.Field("follow", &VirtualCamera::follow);
        t.Field("followOffset", &VirtualCamera::followOffset);
        t.Field("lookAt", &VirtualCamera::lookAt);
        t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    }

private:
    uint64_t liveSince_ = 0;
};

}  // namespace engine
