#pragma once
// A clickable UI element: a press and a release over it (delivered by the EventSystem) run
// onClick, when it and the canvas groups above it are interactable. `image` is the graphic that
// shows its state (the pause menu swaps its sprite).
#include "engine/Component.h"
#include "engine/InspectorEvent.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace engine {

class Button : public Component {
public:
    InspectorEvent onClick;
    bool interactable = true;
    Ref<Image> image;

    // Interactable itself and under interactable groups, on an active object.
    bool IsInteractable() const;
    // The image, or the Image on the same object when none is set.
    Image* targetImage() const;
    bool isPressed() const { return pressed_; }

    // Pointer events from the EventSystem.
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerClick();
    // Runs onClick when interactable (what a tap on it does).
    void Click() { OnPointerClick(); }

    void OnDisable() override { pressed_ = false; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("onClick", &Button::onClick);
        t.Field("interactable", &Button::interactable);
        t.Field("image", &Button::image);
        t.Method("Click", &Button::Click);
    }

private:
    bool pressed_ = false;
};

}  // namespace engine
