#include "game/world/Bridge.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/EditorBridgeBehaviour.h"

void Bridge::Awake() {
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
