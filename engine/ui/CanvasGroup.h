#pragma once
// Fades and locks a whole UI subtree: alpha multiplies every graphic below it; interactable and
// blocksRaycasts switch its buttons and hit-testing off. Groups nest (values multiply / and)
// up to a group that ignores its parents.
#include "engine/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // 0-1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined over the enabled groups on `object` and its ancestors.
    static float AlphaFor(const SceneObject& object);
    static bool InteractableFor(const SceneObject& object);
    static bool BlocksRaycastsFor(const SceneObject& object);

    template <class B>
    static void Reflect(B& t) {
        t.Field("alpha", &CanvasGroup::alpha);
        t.Field("interactable", &CanvasGroup::interactable);
        t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

}  // namespace engine
