#pragma once
// A tile laid by a runner on the water. It counts the runners that step on it; once a second
// runner has used it, it waits, sinks and fades, and goes back to the pool. Idle, it rests (no
// Update) until a runner steps on it.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/HexagonBase.h"

class Hexagon : public HexagonBase {
public:
    enum class Status : int { Idle = 0, WaitingForDisappear = 1, WaitingForCounterEnabled = 2 };

    float FadeLength = 0.5f;  // seconds of the sink-and-fade
    engine::Ref<engine::ParticleSystem> placementParticle;
    engine::Ref<engine::ParticleSystem> movementParticle;
    bool _used = false;
    int _useCounter = 0;
    float _timer = 0.0f;  // seconds in the current waiting state
    engine::Ref<engine::MeshRenderer> _renderer;
    glm::vec3 _initialPosition{0.0f};
    Status status = Status::WaitingForCounterEnabled;
    int64_t _lastID = 0;  // instance id of the runner counted last (0 = none)
    // Seconds after enabling during which the runner counted last is not counted again.
    const float counterEnabledTimeout = 1.0f;

    int UseCounter() const { return _useCounter; }
    void SetUseCounter(int value);
    bool isUsed() const { return _used; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void FadeOut(std::function<void()> callback);
    void Reset();

    template <class B>
    static void Reflect(B& t) {
        t.Field("FadeLength", &Hexagon::FadeLength)
            .Field("placementParticle", &Hexagon::placementParticle)
            .Field("movementParticle", &Hexagon::movementParticle);
    }

private:
    void ResetAndDestroy();
    // Only a tile with a timer running (or a status set from outside) needs its Update.
    void RestWhenIdle();
};
