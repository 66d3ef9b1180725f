/*
 * Turns a sprite and its fill settings into one draw record. The RectTransform's local rectangle
 * is first fitted to the sprite's shape, then trimmed by a linear fill. MakeDraw carries the
 * trimmed part through the transform and cuts the texture coordinates by the same fractions, so a
 * partial fill crops the picture instead of squeezing it. Sliced and radial images add their own
 * data afterwards.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

#include "engine/Transform.h"

namespace engine {

float Image::visibleFill() const {
    if (type != ImageType::Filled) return 1.0f;
    if (!(fillAmount == fillAmount)) return 0.0f;  // NaN from a bad division shows nothing
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

UiRect Image::drawnLocalRect() const {
    const RectTransform* rt = rectTransform();
    UiRect r = rt ? rt->rect() : UiRect{};
    // A sliced image takes the full rectangle even with preserveAspect set.
    if (!preserveAspect || !sprite || type == ImageType::Sliced) return r;
    const glm::vec2 native = sprite->size();
    // The negated comparisons also catch NaN, so a degenerate size returns the full rectangle
    // before any division.
    if (!(native.x > 0.0f) || !(native.y > 0.0f) || !(r.width > 0.0f) || !(r.height > 0.0f))
        return r;
    // The largest box of the sprite's shape inside the rectangle, centred in it.
    const float scale = std::min(r.width / native.x, r.height / native.y);
    // A 100x50 sprite in a 200x200 rectangle gets scale min(2, 4) = 2 and is drawn 200x100, with
    // 50 units left free above and below.
    const glm::vec2 size = native * scale;
    const glm::vec2 centre = r.center();
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

UiRect Image::visibleLocalRect() const {
    UiRect r = drawnLocalRect();
    const float f = visibleFill();
    if (type != ImageType::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        // Origin 1 holds the right edge still: width 200 at fill 0.25 gives w = 50 and shifts x by
        // 150.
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
    d.texture = sprite ? sprite->texture.get() : nullptr;
    const UiRect whole = drawnLocalRect();
    const UiRect r = visibleLocalRect();
    const Transform& t = transform();
    const glm::vec3 a = t.TransformPoint({r.x, r.y, 0.0f});
    const glm::vec3 b = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    // A negative scale swaps the corners; taking min and max keeps width and height from going
    // negative.
    const glm::vec2 lo = glm::min(glm::vec2(a), glm::vec2(b));
    const glm::vec2 hi = glm::max(glm::vec2(a), glm::vec2(b));
    d.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};

    // The sprite's region of its texture, cut as the fill cuts the rectangle.
    glm::vec4 region(0.0f, 0.0f, 1.0f, 1.0f);
    // Stays zero without a texture of usable size, which also switches slicing off below.
    glm::vec2 texSize(0.0f);
    if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
        texSize = {static_cast<float>(sprite->texture->width),
                   static_cast<float>(sprite->texture->height)};
        const glm::vec4 px = sprite->textureRect();
        region = {px.x / texSize.x, px.y / texSize.y, (px.x + px.z) / texSize.x,
                  (px.y + px.w) / texSize.y};
    }
    // Maps the visible stretch of the whole span onto the texture range lo0 to hi0. With whole
    // width 200 from 0 and 50 visible from 150, a0 = 0.75 and a1 = 1, so a range of 0.2 to 0.6
    // becomes 0.5 to 0.6. An empty span returns the range uncut, avoiding a division by zero.
    auto cut = [](float lo0, float hi0, float from, float span, float pos, float len) {
        if (!(span > 0.0f)) return std::pair<float, float>(lo0, hi0);
        const float a0 = (pos - from) / span, a1 = (pos + len - from) / span;
        return std::pair<float, float>(lo0 + (hi0 - lo0) * a0, lo0 + (hi0 - lo0) * a1);
    };
    const auto [u0, u1] = cut(region.x, region.z, whole.x, whole.width, r.x, r.width);
    const auto [v0, v1] = cut(region.y, region.w, whole.y, whole.height, r.y, r.height);
    d.uv = {u0, v0, u1, v1};

    if (type == ImageType::Sliced && sprite && texSize.x > 0.0f) {
        const glm::vec4 border = glm::max(sprite->border, glm::vec4(0.0f));
        if (border != glm::vec4(0.0f)) {
            d.mode = UiImageMode::Sliced;
            // Sprite pixels are reference pixels; the transform scales them to the screen.
            const glm::vec3 s = glm::abs(t.lossyScale());
            glm::vec4 px(border.x * s.x, border.y * s.y, border.z * s.x, border.w * s.y);
            // A rectangle narrower than its two borders shrinks them alike.
            const float w = d.rect.z, h = d.rect.w;
            if (px.x + px.z > w && px.x + px.z > 0.0f) {
                // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and
                // just meet.
                const float k = w / (px.x + px.z);
                px.x *= k;
                px.z *= k;
            }
            if (px.y + px.w > h && px.y + px.w > 0.0f) {
                const float k = h / (px.y + px.w);
                px.y *= k;
                px.w *= k;
            }
            d.border = px;
            // Taken from the unshrunk border, so a squeezed border still samples its full part of
            // the texture.
            d.borderUv = {border.x / texSize.x, border.y / texSize.y, border.z / texSize.x,
                          border.w / texSize.y};
        }
    } else if (type == ImageType::Filled &&
               (fillMethod == FillMethod::Radial90 || fillMethod == FillMethod::Radial180 ||
                fillMethod == FillMethod::Radial360)) {
        d.mode = UiImageMode::Radial;
        // The rectangle and texture coordinates are still whole here, because visibleLocalRect
        // trims only linear fills.
        d.radial = {fillMethod, fillOrigin, fillClockwise, visibleFill()};
    }
    return d;
}

}  // namespace engine
