#pragma once
// Raises piles of carried tiles on an island while the race runs; a runner standing in the
// spawner's volume takes the whole pile. It counts its interval in the physics steps, so piles
// come alike at every frame rate.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"

class Spawner : public engine::Component {
public:
    enum class Status : int { Waiting = 0, Spawning = 1 };

    // Authored ranges: a pile of up to 100 tiles, raised every 0.1 to 600 s.
    static constexpr double kMaxPile = 100;
    static constexpr double kMinRefill = 0.1, kMaxRefill = 600;

    // "How many hexagons will be spawned every spawning interval seconds"
    int _amount = 10;
    // "Spawning interval (seconds)"
    int _time = 10;
    // "The distance between the hexagons of the stack"
    float _verticalOffset = 1.0f;
    // "If true, every spawn interval the hexagons will be accumulated on the previous stack. If
    // false, there will be another spawn only if the stack is empty"
    bool _cumulative = false;
    // "Vertical offset from ground"
    float _verticalGroundOffset = 1.0f;
    engine::Ref<engine::ParticleSystem> spawnParticle;
    engine::Ref<engine::SceneObject> hexaContainer;  // parent of the pile's tiles

    Status status = Status::Spawning;
    float _timer = 0.0f;
    glm::vec3 _basePosition{0.0f};  // lowest new tile, fixed when a spawn is requested
    engine::Ref<engine::Collider> _collider;
    const float spawnOffset = 1.5f;  // seconds from the request to the tiles appearing

    int HexaCount() const;
    void Clean();
    void Spawn();

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("_amount", &Spawner::_amount)
            .Range(0, kMaxPile)
            .Field("_time", &Spawner::_time)
            .Range(kMinRefill, kMaxRefill)
            .Field("_verticalOffset", &Spawner::_verticalOffset)
            .Field("_cumulative", &Spawner::_cumulative)
            .Field("_verticalGroundOffset", &Spawner::_verticalGroundOffset)
            .Field("spawnParticle", &Spawner::spawnParticle)
            .Field("hexaContainer", &Spawner::hexaContainer)
            .Method("Spawn", &Spawner::Spawn)
            .Method("Clean", &Spawner::Clean);
    }

private:
    // The announcing effect now, the tiles spawnOffset seconds later.
    void RequestSpawn();
};
