/*
 * Runs one life of a laid tile, from enabling to its return to the pool. Entries raise
 * _useCounter; the second one counted leads through WaitToDisappear() and FadeOut() to
 * ResetAndDestroy(). The waits and the sink are tweens targeted at the tile's object, so
 * OnDisable() can cancel them together, and OnEnable() clears the state left by the last use.
 */
#include "game/world/Hexagon.h"

#include <algorithm>

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterController.h"
#include "game/core/RaceState.h"
#include "game/world/PoolManager.h"

// A value above 1 starts the wait as a second entry does; a lower one does not stop a wait already
// running.
void Hexagon::SetUseCounter(int value) {
    _useCounter = value;
    if (value > 1) WaitToDisappear();
}

void Hexagon::Awake() {
    _renderer = GetComponent<engine::MeshRenderer>();
}

void Hexagon::OnEnable() {
    _used = false;
    _waitingToDisappear = false;
    status = Status::WaitingForCounterEnabled;
    _lastID = 0;
    _enabledAt = world().time().fixedTime;
    // The pool enables a tile before it is placed, so this is where it was given back.
    _initialPosition = transform().position();
    Reset();
    if (placementParticle) placementParticle->gameObject().SetActive(true);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    world()
        .tweens()
        .DelayedCall(counterEnabledTimeout,
                     [this] {
                         // A second use may have moved the status on by now, and that status must
                         // stand.
                         if (status == Status::WaitingForCounterEnabled) status = Status::Idle;
                     })
        .SetTarget(gameObject())
        .InPhysicsSteps();
}

void Hexagon::OnDisable() {
    // Back in the pool: no wait or sink left over for its next placing.
    world().tweens().Kill(gameObject());
    _useCounter = 0;
    SwitchOff(movementParticle, _movementObject);
    SwitchOff(placementParticle, _placementObject);
}

void Hexagon::Reset() {
    transform().SetPosition(_initialPosition);
    if (_renderer) _renderer->material().SetFloat("_Fade", 1.0f);
}

// Moves the tile back to where it was enabled before the pool takes it, since OnEnable() keeps the
// position it finds as the next _initialPosition.
void Hexagon::ResetAndDestroy() {
    Reset();
    if (PoolManager* pool = PoolManager::Existing()) pool->destroy(gameObject());
}

void Hexagon::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().GetComponent<CharacterController>()) return;
    const int64_t id = other.gameObject().InstanceId();
    // Re-entry 0.5 s after enabling by the runner counted last is ignored; at 1.5 s the same
    // runner counts again and can be the second use.
    if (id == _lastID && status == Status::WaitingForCounterEnabled) return;
    _lastID = id;
    ++_useCounter;
    if (_useCounter > 1) WaitToDisappear();
}

void Hexagon::WaitToDisappear() {
    _used = true;
    if (_waitingToDisappear) return;  // further entries do not restart the wait
    const double now = world().time().fixedTime;
    // With a disappearing time of 2 s, a tile enabled at 10.0 whose second use comes at 10.4 waits
    // 1.6 s; with a time of 0.3 s the max() gives 0 instead of -0.1.
    const double from = status == Status::WaitingForCounterEnabled ? _enabledAt : now;
    status = Status::WaitingForDisappear;
    _waitingToDisappear = true;
    const auto wait =
        static_cast<float>(std::max(0.0, from + RaceSettings().HexagonDisappearingTime - now));
    world()
        .tweens()
        .DelayedCall(wait,
                     [this] {
                         if (movementParticle) movementParticle->gameObject().SetActive(true);
                         FadeOut([this] { ResetAndDestroy(); });
                         // _waitingToDisappear stays set until the next OnEnable(), so entries
                         // during the sink do not start another.
                         status = Status::Idle;
                     })
        .SetTarget(gameObject())
        .InPhysicsSteps();
}

void Hexagon::FadeOut(std::function<void()> callback) {
    engine::Tweens& tweens = world().tweens();
    engine::Ref<engine::MeshRenderer> renderer = _renderer;
    engine::Tween move =
        engine::DOMoveY(transform(), -0.5f, FadeLength).SetRelative().SetEase(engine::Ease::InCirc);
    engine::Tween fade =
        tweens
            .To([renderer] { return renderer ? renderer->material().GetFloat("_Fade") : 0.0f; },
                [renderer](float v) {
                    if (renderer) renderer->material().SetFloat("_Fade", v);
                },
                0.0f, FadeLength)
            .SetEase(engine::Ease::InCirc)
            .SetTarget(gameObject());
    engine::Sequence seq = tweens.CreateSequence();
    seq.Insert(0.0f, move).Insert(0.0f, fade).SetTarget(gameObject());
    seq.InPhysicsSteps();
    // The sequence dies with the tile, so `this` is alive whenever the callback runs.
    seq.OnComplete(std::move(callback));
}
