#pragma once
// Snaps tiles from the pool onto the hexagonal grid: runners lay tiles here over the water, and
// the level set-up paves the pre-built bridges with it.
#include <glm/glm.hpp>

#include "engine/HexGrid.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/core/Singleton.h"

class GridManager : public Singleton<GridManager> {
public:
    float verticalOff = 0.1f;  // height above the cell's reference point, world units
    engine::Ref<engine::Grid> _grid;

    void Awake() override;

    // A tile from the pool ("hexagonBridge" when `bridge`, else "hexagon") standing on the cell
    // that contains `pos`; nullptr (with an error line) when the pool is dry.
    engine::SceneObject* SpawnHexagon(const glm::vec3& pos, bool bridge);

    template <class B>
    static void Reflect(B& t) {
        t.Field("verticalOff", &GridManager::verticalOff);
    }
};
