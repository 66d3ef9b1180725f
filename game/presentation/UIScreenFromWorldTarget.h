#pragma once
// Pins a UI element over a world object: after all per-frame updates the element's anchored
// position (it is anchored at the canvas centre) is set to where the target appears on screen,
// in canvas units, plus a screen offset.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

#include "engine/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class UIScreenFromWorldTarget : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;  // none: the element stays where it is
    glm::vec3 worldOffset{0.0f};              // world units, added to the target's position
    glm::vec3 screenOffset{0.0f};             // canvas units; x and y are used

    void Start() override;
    void LateUpdate() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("target", &UIScreenFromWorldTarget::target)
            .Field("worldOffset", &UIScreenFromWorldTarget::worldOffset)
            .Field("screenOffset", &UIScreenFromWorldTarget::screenOffset);
    }

private:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Canvas> canvas;
};
