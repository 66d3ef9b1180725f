#pragma once
// A pre-built bridge between two handles. Supplies the ends and the middle that opponents steer
// by; the level set-up paves it with bridge tiles and hides its own mesh.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {
class World;
}

class Bridge final : public engine::Component {
public:
    // [0] the start handle, [1] the end handle.
    std::vector<engine::Ref<engine::SceneObject>> bridgePoints;
    glm::vec3 _midPoint{0.0f};

    const glm::vec3& MidPoint() const { return _midPoint; }
    // The other end of this bridge from `end` ([1] unless `end` is [0]).
    engine::SceneObject* OtherEnd(const engine::SceneObject* end) const;
    void DisableRendering();

    // The bridges of `world` on active objects, in the world's order (that of
    // World::FindObjectsOfType, which ties between bridges at one distance depend on). Without a
    // look through the whole world each time: opponents ask at every bridge middle, and the world
    // holds thousands of tiles.
    static std::vector<Bridge*> Active(engine::World& world);

    void Awake() override;

    template <class B>
    static void Reflect(B& t) {
        t.Method("DisableRendering", &Bridge::DisableRendering);
    }
};
