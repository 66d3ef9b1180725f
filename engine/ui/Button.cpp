/*
 * Tracks a button's press and runs its click: the press records whether the button was
 * interactable, and the click checks that again, since it may have changed.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

Image* Button::targetImage() const {
    if (Image* i = image.Get()) return i;
    return GetComponent<Image>();
}

void Button::OnPointerDown() {
    pressed_ = IsInteractable();
}

void Button::OnPointerUp() {
    pressed_ = false;
}

void Button::OnPointerClick() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
