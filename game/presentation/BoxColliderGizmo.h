#pragma once
// An authoring marker: a box of `color` over the box collider on the same object, drawn as its
// outline (the debug view draws lines). It draws only in the debug view (--gizmos), never in
// normal play. There is no selection in the game, so
// a marker meant for the selected object only (`OnSelectedOnly`) is not drawn.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include "engine/physics/BoxCollider.h"

class BoxColliderGizmo : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> boxCollider;  // taken from the object when left empty
    engine::Color color{0.0f, 1.0f, 0.0f, 0.35f};
    bool OnSelectedOnly = false;

    void Awake() override;
    void LateUpdate() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("boxCollider", &BoxColliderGizmo::boxCollider)
            .Field("color", &BoxColliderGizmo::color)
            .Field("OnSelectedOnly", &BoxColliderGizmo::OnSelectedOnly);
    }
};
