/*
 * Animates UI properties by handing the world's tween list a getter, a setter, an end value and a
 * duration. The returned Tween lets the caller chain further settings.
 */
#include "engine/ui/UiTweens.h"

#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The raw pointers below are safe: each tween is tied to the component and dies with it.

Tween DOColor(Graphic& graphic, const Color& end, float duration) {
    // The lambdas outlive this call, so they copy this pointer rather than refer to a local.
    Graphic* g = &graphic;
    // Blends all four channels, alpha included, so a DOFade running on the same graphic would
    // write the same alpha.
    return graphic.world()
        .tweens()
        .To([g] { return g->color.ToVec4(); }, [g](glm::vec4 v) { g->color = Color(v); },
            end.ToVec4(), duration)
        .SetTarget(graphic);
}

Tween DOFade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return graphic.world()
        .tweens()
        .To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration)
        .SetTarget(graphic);
}

// Changes the group's own alpha and leaves the colours of its graphics untouched.
Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return group.world()
        .tweens()
        .To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration)
        .SetTarget(group);
}

Tween DOFillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return image.world()
        .tweens()
        .To([i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, end, duration)
        .SetTarget(image);
}

Tween DOAnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    // Reads the field directly but writes through SetAnchoredPosition, unlike the plain
    // assignments above.
    return rect.world()
        .tweens()
        .To([r] { return r->anchoredPosition; }, [r](glm::vec2 p) { r->SetAnchoredPosition(p); },
            end, duration)
        .SetTarget(rect);
}

}  // namespace engine
