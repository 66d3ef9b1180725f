#pragma once
// Base of what a canvas draws (images, labels): a colour and whether the element catches the
// pointer. Needs a RectTransform on its object and a Canvas above it to be drawn or hit.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Colour with the alpha of the canvas groups above.
    Color drawnColor() const;
    // Whether the pointer at a screen point hits this element (active, raycast target, inside,
    // not under a group that lets rays through).
    bool HitTest(const glm::vec2& screenPoint) const;
    // What the canvas hands to the backend for this element.
    virtual UiDraw MakeDraw() const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
