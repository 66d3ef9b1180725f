#pragma once
// A tile laid by a runner on the water. It counts the runners that step on it; once a second
// runner has used it, it waits, sinks and fades, and goes back to the pool. Its waits and its sink
// run in the physics steps (the sink carries the collider runners stand on), so a tile lasts
// alike at every frame rate; it needs no per-frame update.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/HexagonBase.h"

class Hexagon final : public HexagonBase {
public:
    enum class Status : int { Idle = 0, WaitingForDisappear = 1, WaitingForCounterEnabled = 2 };

    float FadeLength = 0.5f;  // seconds of the sink-and-fade
    engine::Ref<engine::ParticleSystem> placementParticle;
    engine::Ref<engine::ParticleSystem> movementParticle;
    bool _used = false;
    int _useCounter = 0;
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
    void PrefetchForDisable(int depth) const override {
        if (depth != 0) return;
        PrefetchSwitchOff(movementParticle, _movementObject);
        PrefetchSwitchOff(placementParticle, _placementObject);
    }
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
    EffectObject _movementObject, _placementObject;  // seen from the effect handles
    void ResetAndDestroy();
    // Counted twice: the wait before the sink, unless one is already running. A second entry
    // within the first second after enabling waits from the enabling, not from the entry.
    void WaitToDisappear();

    double _enabledAt = 0.0;           // physics clock (World time().fixedTime) at the enabling
    bool _waitingToDisappear = false;  // the wait before the sink is running
};
