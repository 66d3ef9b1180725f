#include "game/world/Bridge.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/EditorBridgeBehaviour.h"

namespace {
// Bridges woken in any world since the program began: a list of bridges taken before the last
// wake may lack one.
uint64_t gBridgeWakes = 0;

// The bridges of one world as the world ordered them, the ones on inactive objects included, so
// that switching a bridge on or off leaves the list as it is. A bridge on an active object has
// woken, so a list taken since the last wake holds every bridge that can be active.
struct BridgeList {
    const engine::World* world = nullptr;
    uint64_t wakes = 0;
    std::vector<engine::Ref<Bridge>> bridges;
};
BridgeList gBridges;
}  // namespace

std::vector<Bridge*> Bridge::Active(engine::World& world) {
    if (gBridges.world != &world || gBridges.wakes != gBridgeWakes) {
        gBridges.world = &world;
        gBridges.wakes = gBridgeWakes;
        gBridges.bridges.clear();
        for (Bridge* b : world.FindObjectsOfType<Bridge>(true)) gBridges.bridges.emplace_back(b);
    }
    // Handles of another world read empty once it is gone, as do bridges destroyed since.
    std::vector<Bridge*> out;
    for (const engine::Ref<Bridge>& ref : gBridges.bridges) {
        Bridge* b = ref.Get();
        if (b && b->gameObject().activeInHierarchy() && !b->gameObject().destroyPending())
            out.push_back(b);
    }
    return out;
}

void Bridge::Awake() {
    ++gBridgeWakes;
    auto* editor = GetComponent<EditorBridgeBehaviour>();
    if (!editor || !editor->StartHandle || !editor->EndHandle) {
        engine::Log::Error("Bridge \"" + gameObject().name +
                           "\": needs an EditorBridgeBehaviour with both handles");
        bridgePoints = {engine::Ref<engine::SceneObject>(&gameObject()),
                        engine::Ref<engine::SceneObject>(&gameObject())};
        _midPoint = transform().position();
    } else {
        bridgePoints = {editor->StartHandle, editor->EndHandle};
        _midPoint = (editor->StartHandle->transform().position() +
                     editor->EndHandle->transform().position()) *
                    0.5f;
    }
    glm::vec3 p = transform().position();
    p.y = -0.01f;
    transform().SetPosition(p);
}

engine::SceneObject* Bridge::OtherEnd(const engine::SceneObject* end) const {
    if (bridgePoints.size() < 2) return nullptr;
    return bridgePoints[0].Get() == end ? bridgePoints[1].Get() : bridgePoints[0].Get();
}

void Bridge::DisableRendering() {
    auto* editor = GetComponent<EditorBridgeBehaviour>();
    if (!editor || !editor->Mesh) return;
    if (auto* r = editor->Mesh->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
}
