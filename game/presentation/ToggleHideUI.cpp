/*
 * Flips one shown/hidden flag and applies it to the listed objects and their children, then
 * recolours the button's own image and text, which Start looked up.
 */
#include "game/presentation/ToggleHideUI.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// Showing again reactivates the whole subtree, including objects that were off before hiding.
void SetActiveRecursively(engine::SceneObject& o, bool active) {
    o.SetActive(active);
    for (engine::Transform* child : o.transform().children())
        SetActiveRecursively(child->gameObject(), active);
}
}  // namespace

void ToggleHideUI::Start() {
    img = GetComponent<engine::Image>();
    txt = GetComponentInChildren<engine::Text>(true);
}

void ToggleHideUI::Toggle() {
    state = !state;
    for (const engine::Ref<engine::SceneObject>& r : images) {
        engine::SceneObject* o = r.Get();
        // The button may be in its own list; deactivating it would leave nothing to click to bring
        // the elements back.
        if (!o || o == &gameObject()) continue;
        SetActiveRecursively(*o, state);
    }
    const engine::Color clear{0.0f, 0.0f, 0.0f, 0.0f};
    // Showing sets fixed colours, white for the image and black for the text, whatever they were
    // before hiding.
    if (engine::Image* i = img.Get()) i->color = state ? engine::Color::White() : clear;
    if (engine::Text* t = txt.Get()) t->color = state ? engine::Color::Black() : clear;
}
