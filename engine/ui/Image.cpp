#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

float Image::visibleFill() const {
    if (type != ImageType::Filled) return 1.0f;
    if (!(fillAmount == fillAmount)) return 0.0f;  // NaN from a bad division shows nothing
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

UiRect Image::visibleLocalRect() const {
    const RectTransform* rt = rectTransform();
    UiRect r = rt ? rt->rect() : UiRect{};
    const float f = visibleFill();
    if (type != ImageType::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        if (fillOrigin == 1) r.x += r.width - w;
        r.width = w;
    } else if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * f;
        if (fillOrigin == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->SetSize(sprite->size());
}

UiDraw Image::MakeDraw() const {
    UiDraw d = Graphic::MakeDraw();
    d.kind = UiDrawKind::Image;
    d.sprite = sprite.get();
    const UiRect r = visibleLocalRect();
    const Transform& t = transform();
    const glm::vec3 a = t.TransformPoint({r.x, r.y, 0.0f});
    const glm::vec3 b = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    const glm::vec2 lo = glm::min(glm::vec2(a), glm::vec2(b));
    const glm::vec2 hi = glm::max(glm::vec2(a), glm::vec2(b));
    d.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return d;
}

}  // namespace engine
