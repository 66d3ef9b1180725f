#include "game/characters/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/characters/yMath.h"
#include "game/core/RaceState.h"
#include "game/world/Bridge.h"
#include "game/world/Platform.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void EnemyController::StartAI() {
    _controllable = true;
    _wobbleClock = 0.0;
    status = Status::Starting;
    status0 = Status::Idle;
}

void EnemyController::StopAI() {
    _controllable = false;
    status = Status::Starting;
    status0 = Status::Idle;
}

void EnemyController::Init() {
    CharacterController::Init();
    status = Status::Idle;
}

void EnemyController::ResetRaceState() {
    CharacterController::ResetRaceState();
    status = status0 = Status::Idle;
    _target = nullptr;
    temp_target = glm::vec3(0.0f);
    _targetReached = false;
    _middleReached = false;
    reachedBridgePoints.clear();
}

void EnemyController::AddHexagons(int n) {
    CharacterController::AddHexagons(n);
    ColorStack(stats.color2);
}

void EnemyController::OnEnable() {
    CharacterController::OnEnable();
    frequency = engine::Random::Range(0.2f, 0.4f);
    phase = engine::Random::Range(0.0f, kTwoPi);
    maxAmplitude = engine::Random::Range(0.3f, 1.0f);
}

void EnemyController::OnTriggerStay(engine::Collider& other) {
    CollectFrom(other);
}

void EnemyController::OnTileLaid(engine::SceneObject& tile) {
    ColorLaidTile(tile, stats.color2);
}

void EnemyController::Update() {
    CharacterController::Update();
    // Once the race is decided the runners' ground rules (tiles, falls) stop, so an opponent
    // still on its way would glide over the water: it stops where it is and stands idle.
    if (RaceDecided() && _controllable) {
        StopAI();
        if (_animator) _animator->SetBool("run", false);
    }
}

void EnemyController::FixedUpdate() {
    CharacterController::FixedUpdate();
    // An opponent stopped by the result (or one that finished) chooses nothing until its next
    // race: between the result and the level's clearing it would otherwise pick a bridge end
    // once per physics step, so a frame rate with more steps in that frame would draw more
    // random numbers and shift every race after it.
    if (RaceDecided() || !_controllable) return;
    // Decides and moves in the physics step with the body: the same distance at every frame
    // rate, and a reached bridge end is acted on in the step it is reached, not a frame later.
    StateStep();
    _wobbleClock += world().time().fixedDeltaTime;
    if (!_falling) Move();
}

void EnemyController::Target(const engine::Ref<engine::SceneObject>& end) {
    _target = end;
    // Drawn once per end rather than every frame, so that the frame rate does not change how
    // often the runner gets a chance at a wide radius.
    _arrivalRadius = engine::Random::Range(0.1f, 0.7f);
}

void EnemyController::StateStep() {
    switch (status) {
        case Status::Starting:
            status = Status::EvaluatingTarget;
            status0 = Status::Starting;
            break;
        case Status::EvaluatingTarget: {
            _targetReached = false;
            if (status0 == Status::Starting) {
                if (!_lastPlatform) break;
                const auto& points = _lastPlatform->bridgePoints;
                if (points.empty()) break;
                Target(points[static_cast<size_t>(
                    engine::Random::Range(0, static_cast<int>(points.size())))]);
                status = Status::RunningToInBridgePoint;
                status0 = Status::EvaluatingTarget;
            } else if (status0 == Status::RunningToInBridgePoint) {
                Bridge* b = _target ? _target->GetComponentInParent<Bridge>() : nullptr;
                if (!b) break;  // a bridge end without a bridge: nothing to cross
                Target(b->OtherEnd(_target.Get()));
                status = Status::RunningToOutBridgePoint;
                status0 = Status::EvaluatingTarget;
            } else if (status0 == Status::RunningToOutBridgePoint) {
                if (!_lastPlatform || !_target) break;
                const float targetZ = _target->transform().position().z;
                std::vector<engine::Ref<engine::SceneObject>> candidates;
                for (const auto& p : _lastPlatform->bridgePoints) {
                    if (!p) continue;
                    Bridge* b = p->GetComponentInParent<Bridge>();
                    if (!b) continue;
                    // "Other end" is judged against the end just reached, so for any other bridge
                    // it is that bridge's start handle.
                    engine::SceneObject* q = b->OtherEnd(_target.Get());
                    if (!q || q->transform().position().z <= targetZ) continue;
                    if (std::find(reachedBridgePoints.begin(), reachedBridgePoints.end(),
                                  engine::Ref<engine::SceneObject>(q)) != reachedBridgePoints.end())
                        continue;
                    candidates.push_back(p);
                }
                if (candidates.empty()) break;  // nothing ahead: stand still
                Target(candidates[static_cast<size_t>(
                    engine::Random::Range(0, static_cast<int>(candidates.size())))]);
                status = Status::RunningToInBridgePoint;
                status0 = Status::EvaluatingTarget;
            }
            break;
        }
        case Status::RunningToInBridgePoint:
            if (_targetReached) {
                status = Status::EvaluatingTarget;
                status0 = Status::RunningToInBridgePoint;
            }
            break;
        case Status::RunningToMidBridgePoint:
            if (_targetReached) {
                _targetReached = false;
                _middleReached = false;
                if (Bridge* k = _currentBridge.Get();
                    k && k->bridgePoints.size() >= 2 && k->bridgePoints[0] && k->bridgePoints[1]) {
                    Target(k->bridgePoints[0]->transform().position().z >
                                   k->bridgePoints[1]->transform().position().z
                               ? k->bridgePoints[0]
                               : k->bridgePoints[1]);
                }
                status = Status::RunningToOutBridgePoint;
                status0 = Status::RunningToMidBridgePoint;
            } else if (_falling) {
                _targetReached = false;
                _middleReached = true;
                status = Status::RunningToOutBridgePoint;
                status0 = Status::RunningToMidBridgePoint;
            }
            break;
        case Status::RunningToOutBridgePoint:
            ShortcutDecision();
            if (_targetReached) {
                _middleReached = false;
                status = Status::EvaluatingTarget;
                status0 = Status::RunningToOutBridgePoint;
            }
            break;
        case Status::Idle:
        case Status::Ending:
        case Status::RunningToStack:
        case Status::Falling:
            break;
    }
}

void EnemyController::ShortcutDecision() {
    Bridge* current = _currentBridge.Get();
    if (!onBridge || _middleReached || !current) return;
    if (!yMath::Approximately(transform().position(), current->MidPoint(), 2.0f)) return;
    _middleReached = true;
    if (engine::Random::Range(0.0f, 1.0f) > stats.Aggressiveness) return;

    const glm::vec3 mid = current->MidPoint();
    const float currentZ = current->transform().position().z;
    Bridge* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Bridge* b : Bridge::Active(world())) {
        if (b == current || b->transform().position().z <= currentZ) continue;
        const glm::vec3 d = b->MidPoint() - mid;
        const float sq = glm::dot(d, d);
        if (sq < bestDistance) {
            bestDistance = sq;
            best = b;
        }
    }
    if (!best) return;
    const float gap = std::sqrt(bestDistance);
    if (static_cast<float>(CurrentHexagons()) + stats.Dumbness * static_cast<float>(_error) >=
        gap * _hexNeededPerUnitAvg) {
        temp_target = best->MidPoint();
        status = Status::RunningToMidBridgePoint;
        status0 = Status::RunningToOutBridgePoint;
    }
}

void EnemyController::Turn(const glm::vec3& d) {
    if (d.x == 0.0f && d.z == 0.0f) return;
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    transform().SetRotation(Nlerp(transform().rotation(), engine::EulerToQuat(glm::vec3(0, yaw, 0)),
                                  TurnShare(world().time().deltaTime)));
}

void EnemyController::Move() {
    const bool toBridgeEnd = status == Status::RunningToInBridgePoint ||
                             status == Status::RunningToOutBridgePoint ||
                             status == Status::RunningToStack;
    const bool toShortcut = status == Status::RunningToMidBridgePoint;
    if (!toBridgeEnd && !toShortcut) {
        if (_animator) _animator->SetBool("run", false);
        return;
    }
    if (_animator) _animator->SetBool("run", true);
    if (toBridgeEnd && !_target) return;

    const glm::vec3 here = transform().position();
    const glm::vec3 goal = toShortcut ? temp_target : _target->transform().position();
    const glm::vec3 offset = goal - here;
    // Standing exactly on the goal there is no direction to run; the arrival test below ends it.
    glm::vec3 d = glm::length(offset) > 0.0f ? glm::normalize(offset) : glm::vec3(0.0f);
    if (stats.Chaos > 0.0f) {
        const auto t = static_cast<float>(_wobbleClock);
        const float w = std::sin(phase + frequency * kTwoPi * t);
        float k = w * maxAmplitude * stats.Chaos;
        if (toShortcut) k *= damp;
        // Not normalised again: the wobble also speeds the runner up a little.
        d = glm::vec3(d.x + k * d.z, d.y, d.z - k * d.x);
    }
    transform().SetPosition(here + _speed * d * world().time().deltaTime);

    const float distance = glm::distance(goal, transform().position());
    if (toBridgeEnd) {
        if (distance <= _arrivalRadius) {
            _targetReached = true;
            reachedBridgePoints.push_back(_target);
        }
    } else if (distance <= 0.3f) {
        _targetReached = true;
    }
    Turn(d);
}
