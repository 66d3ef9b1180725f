/*
 * Resolves anchors, pivot and offsets into a Transform position, and answers size and hit queries.
 * Sizes are worked out on demand up the chain of parents, while the position is stored by Apply.
 * Apply compares the Transform with its own last write to notice outside moves, so code here that
 * sets the position under a parent must update lastWritten_ too.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

// Only the direct parent counts: a plain object in between makes this element a root.
RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::size() const {
    const RectTransform* parent = parentRect();
    if (!parent) return sizeDelta;
    // A parent width of 400 with anchors 0.25 and 0.75 spans 200, so a sizeDelta of -20 gives 180.
    // Equal anchors span nothing, leaving sizeDelta as the size.
    return parent->size() * (anchorMax - anchorMin) + sizeDelta;
}

UiRect RectTransform::rect() const {
    const glm::vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference(const RectTransform& parent) const {
    const UiRect r = parent.rect();
    const glm::vec2 lo = r.min() + glm::vec2(r.width, r.height) * anchorMin;
    const glm::vec2 hi = r.min() + glm::vec2(r.width, r.height) * anchorMax;
    // Anchors that fall at 100 and 300 with a pivot of 0.25 give a reference of 150.
    return lo + (hi - lo) * pivot;
}

void RectTransform::Apply() {
    const RectTransform* parent = parentRect();
    if (!parent) return;  // the top of a UI tree is placed by its canvas
    const glm::vec3& cur = transform().localPosition();
    const glm::vec2 ref = AnchorReference(*parent);
    // Moved through its Transform (game code, a clip's localPosition curve) since the last write:
    // that placement is kept, as the new anchored position.
    if (written_ && (cur.x != lastWritten_.x || cur.y != lastWritten_.y))
        anchoredPosition = glm::vec2(cur) - ref;
    const glm::vec2 p = ref + anchoredPosition;
    // Written only on a change; z is outside the anchors' control and is carried over.
    if (cur.x != p.x || cur.y != p.y) transform().SetLocalPosition({p.x, p.y, cur.z});
    lastWritten_ = p;
    written_ = true;
}

void RectTransform::SetPosition(const glm::vec3& world) {
    const RectTransform* parent = parentRect();
    if (!parent) {
        transform().SetPosition(world);
        return;
    }
    const glm::vec3 local = parent->transform().InverseTransformPoint(world);
    anchoredPosition = glm::vec2(local) - AnchorReference(*parent);
    transform().SetLocalPosition({local.x, local.y, local.z});
    // Recorded so that the next Apply does not mistake this placement for an outside move.
    lastWritten_ = glm::vec2(local);
    written_ = true;
}

void RectTransform::SetSize(const glm::vec2& s) {
    const RectTransform* parent = parentRect();
    const glm::vec2 span = parent ? parent->size() * (anchorMax - anchorMin) : glm::vec2(0.0f);
    sizeDelta = s - span;
    Apply();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const UiRect r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y, 0.0f});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0.0f});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0.0f});
}

UiRect RectTransform::screenRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& p) const {
    const Transform& t = transform();
    // The point takes the pivot's world z, then is tested in local space, where even a rotated
    // rectangle is axis-aligned.
    const glm::vec3 local = t.InverseTransformPoint({p.x, p.y, t.position().z});
    return rect().Contains(glm::vec2(local));
}

}  // namespace engine
