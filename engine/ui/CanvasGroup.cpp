/*
 * Walks from an object up through its ancestors and folds the enabled groups' settings into one
 * value. An object with no groups gets alpha 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace engine {

namespace {
// Visits the enabled groups from `object` upwards until one ignores its parents.
template <class F>
void ForGroups(const SceneObject& object, F f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            // Takes effect after this object's groups are all visited, so the group that ignores
            // its parents still counts itself.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const SceneObject& object) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForGroups(object, [&a](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableFor(const SceneObject& object) {
    bool v = true;
    ForGroups(object, [&v](const CanvasGroup& g) { v = v && g.interactable; });
    return v;
}

bool CanvasGroup::BlocksRaycastsFor(const SceneObject& object) {
    bool v = true;
    ForGroups(object, [&v](const CanvasGroup& g) { v = v && g.blocksRaycasts; });
    return v;
}

}  // namespace engine
