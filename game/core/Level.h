#pragma once
// The root of a level template. Init turns a freshly loaded level into a race: theme colours,
// the runners placed and dressed, the ranking list, and the pre-built bridges paved with tiles.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {
class Grid;
class World;
}  // namespace engine

class Level : public engine::Component {
public:
    void Init();
    // The grid cells (x, y) that the bridge stencil looks under: those within the bounds of the
    // bridges' colliders on the "Bridge" layer, ordered by x, then y.
    static std::vector<glm::ivec2> CellsUnderBridges(engine::World& w, const engine::Grid& layout);

    template <class B>
    static void Reflect(B& t) {
        t.Method("Init", &Level::Init);
    }
};
