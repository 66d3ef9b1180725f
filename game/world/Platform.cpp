/*
 * Caches the island's collider and renderer, then lists the active tagged points whose positions
 * lie within the collider's bounds.
 */
#include "game/world/Platform.h"

#include "engine/World.h"

void Platform::Awake() {
    _collider = GetComponent<engine::Collider>();
    _renderer = GetComponent<engine::MeshRenderer>();
}

engine::Material* Platform::_material() const {
    return _renderer ? &_renderer->material() : nullptr;
}

void Platform::OnEnable() {
    CollectBridgePoints();
}

void Platform::Start() {
    CollectBridgePoints();
}

void Platform::CollectBridgePoints() {
    // OnEnable and Start both come here; without emptying the list first, the second pass would
    // enter points twice.
    bridgePoints.clear();
    if (!_collider) return;
    const engine::Bounds bounds = _collider->bounds();
    for (engine::SceneObject* point : world().FindGameObjectsWithTag("bridgePoint"))
        if (point->activeInHierarchy() && bounds.Contains(point->transform().position()))
            bridgePoints.push_back(point);
}
