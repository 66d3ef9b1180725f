/*
 * Turns a world position into a tile on the grid: a pooled tile is taken first, then moved to the
 * cell that holds the position and turned, and a laid tile also plays its placement effect.
 */
#include "game/world/GridManager.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/world/Hexagon.h"
#include "game/world/PoolManager.h"

void GridManager::Awake() {
    _grid = GetComponent<engine::Grid>();
}

engine::SceneObject* GridManager::SpawnHexagon(const glm::vec3& pos, bool bridge) {
    // Looked up again here, so a call that comes before Awake() can still find the grid.
    if (!_grid) _grid = GetComponent<engine::Grid>();
    if (!_grid) {
        engine::Log::Error("GridManager: no Grid on \"" + gameObject().name + "\"");
        return nullptr;
    }
    engine::SceneObject* tile =
        PoolManager::Instance()->instantiate(bridge ? "hexagonBridge" : "hexagon");
    if (!tile) {
        // The pools are authored to cover a level; running dry is a content fault, not a crash.
        engine::Log::Error(std::string("GridManager: pool \"") +
                           (bridge ? "hexagonBridge" : "hexagon") + "\" has no tile left");
        return nullptr;
    }
    const glm::ivec3 cell = _grid->WorldToCell(pos);
    tile->transform().SetPosition(_grid->CellToWorld(cell) + glm::vec3(0, 1, 0) * verticalOff);
    // Added to the rotation the tile has; both kinds of tile reset theirs on enabling, so reuse
    // gives 90 degrees again, not 180.
    tile->transform().SetRotation(tile->transform().rotation() *
                                  engine::EulerToQuat(glm::vec3(0, 90, 0)));
    if (!bridge) {
        if (auto* hex = tile->GetComponent<Hexagon>(); hex && hex->placementParticle)
            hex->placementParticle->Play();
    }
    return tile;
}
