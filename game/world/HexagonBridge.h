#pragma once
// A tile of a pre-built bridge. A runner stepping on it turns it to the danger colour; a while
// later it sinks and stops carrying runners, then rises again, removing any tile that a runner
// laid in the gap meanwhile. The waits, the sink and the rise run in the physics steps (they move
// and switch the colliders runners stand on), so a bridge crumbles alike at every frame rate; it
// needs no per-frame update.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/HexagonBase.h"

class HexagonBridge final : public HexagonBase {
public:
    enum class Status : int {
        Idle = 0,
        WaitingForStartingDisappear = 1,
        Disappearing = 2,  // the sink is starting (passed through at once)
        WaitingForDisappearingAnimation = 3,
        WaitingForRespawn = 4,
    };

    float FadeLength = 0.5f;  // seconds of the sink and of the rise
    engine::Ref<engine::ParticleSystem> placementParticle;
    engine::Ref<engine::ParticleSystem> movementParticle;
    engine::Ref<engine::MeshRenderer> _renderer;
    glm::vec3 _initialPosition{0.0f};  // recorded when the tile starts to disappear
    Status status = Status::Idle;
    engine::Ref<engine::Collider> _meshCollider;  // the solid prism runners stand on
    engine::Ref<engine::Collider> _boxCollider;   // the volume runners enter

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
    void DOReset();

    template <class B>
    static void Reflect(B& t) {
        t.Field("FadeLength", &HexagonBridge::FadeLength)
            .Field("placementParticle", &HexagonBridge::placementParticle)
            .Field("movementParticle", &HexagonBridge::movementParticle);
    }

private:
    EffectObject _movementObject, _placementObject;  // seen from the effect handles
    void SetCollidersEnabled(bool on);
    // Calls `then` once `seconds` of physics steps have passed, unless the tile goes first.
    void After(float seconds, std::function<void()> then);
    // The sink, once the danger colour has had its time.
    void Sink();
    engine::Tween ColorTo(const engine::Color& c, float duration);
    engine::Tween FadeTo(float v, float duration);
};
