#pragma once
// Authoring aid of a bridge: shapes the bridge mesh between its two handles and switches the
// bridge's editor markers together. Inert while the game plays; a level editor calls
// EditorUpdate() each frame.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class EditorBridgeBehaviour : public engine::Component {
public:
    bool ShowGizmos = true;
    engine::Ref<engine::SceneObject> StartHandle;
    engine::Ref<engine::SceneObject> EndHandle;
    engine::Ref<engine::SceneObject> Mesh;  // the visible mesh (has a mesh renderer)
    bool _lastShowGizmos = true;

    // One editor frame: turns handles and mesh along the bridge, stretches the mesh to its length.
    void EditorUpdate();

    template <class B>
    static void Reflect(B& t) {
        t.Field("ShowGizmos", &EditorBridgeBehaviour::ShowGizmos)
            .Field("StartHandle", &EditorBridgeBehaviour::StartHandle)
            .Field("EndHandle", &EditorBridgeBehaviour::EndHandle)
            .Field("Mesh", &EditorBridgeBehaviour::Mesh);
    }
};
