#pragma once
// Debug shapes for developers (collider outlines, grid cells, authoring markers). Nothing is
// collected unless `enabled` is set (the command line's --gizmos); in normal play the list stays
// empty and costs nothing. Shapes are collected during a frame and drawn by the backend over the
// cameras' pictures; the first shape of a new frame drops the last frame's, so the list never
// outgrows one frame even where no backend draws it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"

namespace engine {

struct GizmoBox {
    glm::mat4 model{1.0f};  // a unit cube centred on the origin, placed by this matrix
    Color color;
    bool solid = true;  // false: edges only
};

class Gizmos {
public:
    static inline bool enabled = false;

    // A box of `size` (full edge lengths) centred at `center`, both in the frame of `model`.
    static void DrawBox(const glm::mat4& model, const glm::vec3& center, const glm::vec3& size,
                        const Color& color, bool solid = true);

    // The shapes of the current frame.
    static const std::vector<GizmoBox>& Boxes();
    static void Clear() { boxes_.clear(); }

private:
    static void StartFrame();
    static inline std::vector<GizmoBox> boxes_;
    static inline long long frame_ = -1;  // the world frame the list belongs to
};

}  // namespace engine
