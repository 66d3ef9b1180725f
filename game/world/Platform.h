#pragma once
// An island. Knows which bridge ends lie on it (opponents choose where to run from these) and is
// where a runner that fell into the water reappears.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class Platform : public engine::Component {
public:
    // The "bridgePoint" objects inside the island's collider bounds; rebuilt when enabled.
    std::vector<engine::Ref<engine::SceneObject>> bridgePoints;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::MeshRenderer> _renderer;

    // The island's own material instance, which the level set-up colours from the theme.
    engine::Material* _material() const;

    void Awake() override;
    void OnEnable() override;
    // Lists the bridge ends again once the whole level is live: an island instantiated before
    // the bridges of its level is enabled while their handles are still switched off.
    void Start() override;

private:
    void CollectBridgePoints();
};

class StartPlatform : public Platform {
public:
    engine::Ref<engine::SceneObject> PlayerSpawnPoint;
    // Each used at most once; at least as many as the roster has opponents.
    std::vector<engine::Ref<engine::SceneObject>> EnemiesSpawnPoints;

    template <class B>
    static void Reflect(B& t) {
        t.Field("PlayerSpawnPoint", &StartPlatform::PlayerSpawnPoint)
            .Field("EnemiesSpawnPoints", &StartPlatform::EnemiesSpawnPoints);
    }
};
