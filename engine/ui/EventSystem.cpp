#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? w->FindObjectOfType<EventSystem>() : nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(const glm::vec2& p) {
    std::vector<Graphic*> out;
    World* w = World::Current();
    if (!w) return out;
    std::vector<Canvas*> roots;
    for (Canvas* c : w->FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
    std::vector<std::pair<int, Canvas*>> ordered;
    for (size_t i = 0; i < roots.size(); ++i) ordered.emplace_back(static_cast<int>(i), roots[i]);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder > b.second->sortingOrder;
        return a.first > b.first;  // later canvases of equal order draw over earlier ones
    });
    for (auto& [index, canvas] : ordered) {
        (void)index;
        canvas->Layout();
        auto graphics = canvas->GraphicsInDrawOrder();
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if ((*it)->HitTest(p)) out.push_back(*it);
    }
    return out;
}

Button* EventSystem::ButtonAt(const glm::vec2& p) {
    const auto hits = RaycastAll(p);
    if (hits.empty()) return nullptr;
    return hits.front()->GetComponentInParent<Button>();
}

bool EventSystem::IsPointerOverGameObject() {
    return !RaycastAll(Input::mousePosition()).empty();
}

bool EventSystem::Click(Button& button) {
    if (!button.IsInteractable()) return false;
    button.OnPointerClick();
    return true;
}

void EventSystem::Update() {
    // Only the first event system of a world handles the pointer.
    if (current() != this) return;
    const glm::vec2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        if (Button* old = pressed_.Get()) old->OnPointerUp();
        Button* b = ButtonAt(p);
        pressed_ = b;
        if (b) b->OnPointerDown();
    }
    if (Input::GetMouseButtonUp(0)) {
        Ref<Button> pressed = pressed_;
        pressed_.Reset();
        if (Button* b = pressed.Get()) {
            // A button that could not be pressed when the finger came down (a popup's button
            // still greyed out) does not click when it comes up, even if it is live by then.
            const bool wasPressed = b->isPressed();
            b->OnPointerUp();
            if (wasPressed && ButtonAt(p) == b) b->OnPointerClick();
        }
    }
}

void EventSystem::OnDisable() {
    if (Button* b = pressed_.Get()) b->OnPointerUp();
    pressed_.Reset();
}

}  // namespace engine
