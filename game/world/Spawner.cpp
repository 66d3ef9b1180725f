/*
 * Runs a two-state cycle in the physics steps: wait out the interval, then request a pile and wait
 * again. A request fixes the pile's base and starts a delayed call, which takes tiles from the
 * pool and parents them to the container. The container's child count is the pile's size, and the
 * collider is switched on with a new pile and off by cleaning.
 */
#include "game/world/Spawner.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/core/RaceState.h"
#include "game/world/PoolManager.h"

void Spawner::Awake() {
    _collider = GetComponent<engine::Collider>();
}

int Spawner::HexaCount() const {
    return hexaContainer ? hexaContainer->transform().childCount() : 0;
}

void Spawner::OnDisable() {
    // A request cut short by switching the spawner off raises nothing later.
    world().tweens().Kill(gameObject());
}

void Spawner::FixedUpdate() {
    // Outside play the timer keeps its value and resumes from there.
    if (!RacePlaying()) return;
    switch (status) {
        case Status::Waiting:
            _timer += world().time().fixedDeltaTime;
            // The wait includes the tiles' own delay, so a requested pile has appeared before the
            // next count: with _time 10 the timer must pass 11.5 s.
            if (_timer > spawnOffset + static_cast<float>(_time)) {
                status = Status::Spawning;
                _timer = 0.0f;
            }
            break;
        case Status::Spawning: {
            const glm::vec3 up(0, 1, 0);
            const glm::vec3 origin = transform().position();
            if (_cumulative) {
                // New tiles start above the old pile: with 10 tiles and both offsets 1, the base
                // is 11 above the origin, as the old tiles sit at 1 to 10.
                _basePosition = origin + up * (_verticalOffset * static_cast<float>(HexaCount())) +
                                up * _verticalGroundOffset;
                RequestSpawn();
            } else if (HexaCount() == 0) {
                _basePosition = origin + up * _verticalGroundOffset;
                RequestSpawn();
            }
            // This also happens when a remaining pile blocked the request, so the pile is looked
            // at again only after another full wait.
            status = Status::Waiting;
            break;
        }
    }
}

void Spawner::RequestSpawn() {
    if (spawnParticle) spawnParticle->Play();
    // The spawner's object is the tween's target, which lets OnDisable cancel the call before it
    // uses this spawner.
    world()
        .tweens()
        .DelayedCall(spawnOffset, [this] { Spawn(); })
        .SetTarget(gameObject())
        .InPhysicsSteps();
}

void Spawner::Spawn() {
    if (!hexaContainer) {
        engine::Log::Error("Spawner \"" + gameObject().name + "\": no hexaContainer");
        return;
    }
    PoolManager& pool = *PoolManager::Instance();
    for (int i = 0; i < _amount; ++i) {
        engine::SceneObject* tile = pool.instantiate("hexagonObject");
        if (!tile) {
            engine::Log::Error("Spawner \"" + gameObject().name +
                               "\": pool \"hexagonObject\" has no tile left");
            break;
        }
        tile->transform().SetPosition(_basePosition +
                                      glm::vec3(0, 1, 0) * _verticalOffset * static_cast<float>(i));
        tile->transform().SetParent(&hexaContainer->transform(), true);
    }
    if (_collider) _collider->SetEnabled(true);
}

void Spawner::Clean() {
    PoolManager* existing = PoolManager::Existing();
    if (hexaContainer && existing) {
        PoolManager& pool = *existing;
        engine::Transform& container = hexaContainer->transform();
        // Giving a tile back detaches it, so the next one moves to index 0.
        while (container.childCount() > 0) {
            engine::SceneObject& child = container.GetChild(0)->gameObject();
            pool.destroy(child);
            // A tile that is not the pool's would stay a child for ever; take it off instead.
            if (container.childCount() > 0 && &container.GetChild(0)->gameObject() == &child)
                child.transform().SetParent(nullptr, true);
        }
    }
    if (_collider) _collider->SetEnabled(false);
}
