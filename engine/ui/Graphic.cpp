/*
 * Supplies the base draw record and the pointer test that canvas elements share. Both take
 * placement from the RectTransform on the same object and ask CanvasGroup for inherited alpha or
 * ray blocking.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

Color Graphic::drawnColor() const {
    Color c = color;
    c.a *= CanvasGroup::AlphaFor(gameObject());
    return c;
}

bool Graphic::HitTest(const glm::vec2& p) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(p)) return false;
    return CanvasGroup::BlocksRaycastsFor(gameObject());
}

UiDraw Graphic::MakeDraw() const {
    UiDraw d;
    d.object = gameObject().name;
    d.color = drawnColor();
    // Without a RectTransform the record keeps its default rect, whereas HitTest reports a miss.
    if (const RectTransform* rt = rectTransform()) {
        const UiRect r = rt->screenRect();
        d.rect = {r.x, r.y, r.width, r.height};
    }
    return d;
}

}  // namespace engine
