#pragma once
// Tweens of UI properties, each tied to the component it animates (Kill(component) stops it, and
// it dies with the component).
#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Tween.h"

namespace engine {

class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

Tween DOColor(Graphic& graphic, const Color& end, float duration);
// Alpha of the graphic's colour only.
Tween DOFade(Graphic& graphic, float endAlpha, float duration);
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
Tween DOFillAmount(Image& image, float end, float duration);
Tween DOAnchorPos(RectTransform& rect, const glm::vec2& end, float duration);

}  // namespace engine
