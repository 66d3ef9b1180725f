#pragma once
// Placement of a UI element inside its parent's rectangle: anchors (fractions of the parent
// rectangle), a pivot (fraction of its own), the position of the pivot relative to the anchors,
// and the size beyond the anchors' span. On a screen-space overlay canvas world x, y are screen
// pixels (origin bottom-left).
//
// The rectangle values place the element: the canvas writes them into the object's transform
// before it is drawn or hit-tested (a parent that changes size moves anchored children). A move
// made through the Transform itself is taken over as the new anchored position at that point.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

// x, y of the lower-left corner and width, height.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};  // pivot relative to the anchor point, parent units
    glm::vec2 sizeDelta{100.0f, 100.0f};     // size minus the anchors' span

    // Own rectangle in local space, relative to the pivot.
    UiRect rect() const;
    glm::vec2 size() const;
    void SetAnchoredPosition(const glm::vec2& p) {
        anchoredPosition = p;
        Apply();
    }
    // Places the pivot at a world point (a screen pixel on an overlay canvas); z is kept as
    // given.
    void SetPosition(const glm::vec3& world);
    // Sets the size, whatever the anchors span.
    void SetSize(const glm::vec2& size);
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Screen-space box around the world corners (overlay canvases).
    UiRect screenRect() const;
    // Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(const glm::vec2& p) const;

    // The parent's rectangle placement, or nullptr at the top of a UI tree.
    RectTransform* parentRect() const;
    // Writes the rectangle into the transform (parents first). Canvases call it before drawing
    // and hit-testing; setters call it at once.
    void Apply();

    void Awake() override { Apply(); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("anchorMin", &RectTransform::anchorMin);
        t.Field("anchorMax", &RectTransform::anchorMax);
        t.Field("pivot", &RectTransform::pivot);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    glm::vec2 AnchorReference(const RectTransform& parent) const;
    glm::vec2 lastWritten_{0.0f};  // the local x, y Apply last put in the transform
    bool written_ = false;
};

}  // namespace engine
