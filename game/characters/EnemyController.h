#pragma once
// A computer-controlled runner. It hops from bridge to bridge: from its island it runs to a
// bridge end, crosses to the other end, and picks the next bridge end ahead. At a bridge middle it
// may gamble on a shortcut across open water to the nearest bridge further along the course.
#include <vector>

#include <glm/glm.hpp>

#include "game/characters/CharacterController.h"
#include "game/core/EnemiesRoster.h"

class EnemyController : public CharacterController {
public:
    enum class Status : int {
        Idle = 0,
        Starting = 1,
        EvaluatingTarget = 2,
        RunningToInBridgePoint = 3,
        RunningToMidBridgePoint = 4,
        RunningToOutBridgePoint = 5,
        Ending = 6,
        RunningToStack = 7,
        Falling = 8,
    };

    float _speed = 0.0f;  // world units per second (Settings.EnemySpeed, set at level set-up)
    engine::Ref<engine::SceneObject> _target;  // the bridge end being run to
    glm::vec3 temp_target{0.0f};               // the shortcut's bridge middle
    bool _targetReached = false;
    // How near a bridge end counts as there, drawn from 0.1 to 0.7 when the end is chosen.
    float _arrivalRadius = 0.4f;
    bool _middleReached = false;  // the shortcut decision of this crossing has been made
    EnemyStats stats;
    const int _error = 20;                    // tiles of overestimate per unit of Dumbness
    const float _hexNeededPerUnitAvg = 1.5f;  // tiles assumed needed per world unit of gap
    float frequency = 1.0f;                   // wobble, cycles per second
    float phase = 0.0f;                       // wobble phase, radians
    // Seconds of physics steps since the AI was started: the wobble's clock. It starts with
    // the race, so the wobble does not depend on how long the level took to load or on which
    // frame the countdown ended.
    double _wobbleClock = 0.0;
    float maxAmplitude = 0.2f;
    const float damp = 0.5f;  // wobble factor while running a shortcut
    std::vector<engine::Ref<engine::SceneObject>> reachedBridgePoints;
    Status status = Status::Idle;
    Status status0 = Status::Idle;

    void SetStats(const EnemyStats& sts) { stats = sts; }
    void StartAI();
    void StopAI();
    void Init() override;
    void ResetRaceState() override;
    void AddHexagons(int n) override;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;

    template <class B>
    static void Reflect(B& t) {
        CharacterController::Reflect(t);
        t.Method("StartAI", &EnemyController::StartAI).Method("StopAI", &EnemyController::StopAI);
    }

protected:
    void OnTileLaid(engine::SceneObject& tile) override;

private:
    void StateStep();
    void Move();
    void ShortcutDecision();
    void Turn(const glm::vec3& d);
    // Points the runner at a new bridge end and draws how near it must come.
    void Target(const engine::Ref<engine::SceneObject>& end);
};
