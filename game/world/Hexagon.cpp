#include "game/world/Hexagon.h"

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterController.h"
#include "game/core/RaceState.h"
#include "game/world/PoolManager.h"

void Hexagon::SetUseCounter(int value) {
    _useCounter = value;
    if (value > 1) {
        status = Status::WaitingForDisappear;
        _used = true;
    }
    RestWhenIdle();
}

void Hexagon::RestWhenIdle() {
    SetResting(status == Status::Idle);
}

void Hexagon::Awake() {
    _renderer = GetComponent<engine::MeshRenderer>();
}

void Hexagon::OnEnable() {
    _timer = 0.0f;
    _used = false;
    status = Status::WaitingForCounterEnabled;
    _lastID = 0;
    // The pool enables a tile before it is placed, so this is where it was given back.
    _initialPosition = transform().position();
    Reset();
    if (placementParticle) placementParticle->gameObject().SetActive(true);
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    RestWhenIdle();
}

void Hexagon::OnDisable() {
    _useCounter = 0;
    if (movementParticle) movementParticle->gameObject().SetActive(false);
    if (placementParticle) placementParticle->gameObject().SetActive(false);
}

void Hexagon::Reset() {
    transform().SetPosition(_initialPosition);
    if (_renderer) _renderer->material().SetFloat("_Fade", 1.0f);
}

void Hexagon::ResetAndDestroy() {
    Reset();
    if (PoolManager* pool = PoolManager::Existing()) pool->destroy(gameObject());
}

void Hexagon::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().GetComponent<CharacterController>()) return;
    const int64_t id = other.gameObject().InstanceId();
    if (id == _lastID && status == Status::WaitingForCounterEnabled) return;
    _lastID = id;
    ++_useCounter;
    if (_useCounter > 1) {
        status = Status::WaitingForDisappear;
        _used = true;
    }
    RestWhenIdle();
}

void Hexagon::Update() {
    switch (status) {
        case Status::WaitingForCounterEnabled:
            _timer += world().time().deltaTime;
            if (_timer >= counterEnabledTimeout) {
                status = Status::Idle;
                _timer = 0.0f;
            }
            break;
        case Status::WaitingForDisappear: {
            _timer += world().time().deltaTime;
            if (_timer >= static_cast<float>(RaceSettings().HexagonDisappearingTime)) {
                if (movementParticle) movementParticle->gameObject().SetActive(true);
                _timer = 0.0f;
                FadeOut([this] { ResetAndDestroy(); });
                status = Status::Idle;
            }
            break;
        }
        case Status::Idle:
            break;
    }
    RestWhenIdle();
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
    // The sequence dies with the tile, so `this` is alive whenever the callback runs.
    seq.OnComplete(std::move(callback));
}
