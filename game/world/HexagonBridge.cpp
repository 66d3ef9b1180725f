/*
 * Cycles a bridge tile through warning, sinking and rebuilding. A runner's entry on an Idle tile
 * starts the danger colour and a wait; Sink() then lowers and fades it, its colliders go off, and
 * after bridgeRebuildTime DOReset() raises it again. The steps follow one another through After()
 * and the completion of the sink, and status keeps further entries from starting a parallel cycle.
 * The tweens are targeted at the tile's object, so OnDisable() ends the cycle wherever it stands.
 */
#include "game/world/HexagonBridge.h"

#include "engine/Layers.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/characters/CharacterController.h"
#include "game/core/RaceState.h"
#include "game/world/CourseLayers.h"
#include "game/world/PoolManager.h"

void HexagonBridge::Awake() {
    _renderer = GetComponent<engine::MeshRenderer>();
    // The solid prism and the entry volume; a template names them by kind.
    for (engine::Collider* c : GetComponents<engine::Collider>()) {
        // The first box collider becomes _boxCollider and the first of another kind _meshCollider;
        // further ones are not switched by SetCollidersEnabled().
        if (dynamic_cast<engine::BoxCollider*>(c)) {
            if (!_boxCollider) _boxCollider = c;
        } else if (!_meshCollider) {
            _meshCollider = c;
        }
    }
}

void HexagonBridge::SetCollidersEnabled(bool on) {
    if (_meshCollider) _meshCollider->SetEnabled(on);
    if (_boxCollider) _boxCollider->SetEnabled(on);
}

void HexagonBridge::OnEnable() {
    status = Status::Idle;
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    Reset();
}

void HexagonBridge::Reset() {
    // Sink() stored this position; a spawn through GridManager then moves the tile to its new
    // cell.
    transform().SetPosition(_initialPosition);
    SetCollidersEnabled(true);
    if (_renderer) {
        _renderer->material().SetFloat("_Fade", 1.0f);
        const Settings& s = RaceSettings();
        _renderer->material().SetColor("_Color", s.defaultHexColor);
    }
}

void HexagonBridge::OnDisable() {
    // A tile given back mid-cycle comes out of the pool whole, with no wait or sink left over.
    world().tweens().Kill(gameObject());
    SwitchOff(movementParticle, _movementObject);
    SwitchOff(placementParticle, _placementObject);
}

void HexagonBridge::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().GetComponent<CharacterController>()) return;
    // Entries from the warning to the end of the rebuild wait change nothing, so they cannot
    // shorten or restart the cycle.
    if (status != Status::Idle) return;
    status = Status::WaitingForStartingDisappear;
    const Settings& s = RaceSettings();
    ColorTo(s.hexDangerColor, 0.5f);
    After(s.bridgeHexagonDisappearingTime, [this] { Sink(); });
}

void HexagonBridge::After(float seconds, std::function<void()> then) {
    // Tied to the tile, so `then` never outlives it.
    world().tweens().DelayedCall(seconds, std::move(then)).SetTarget(gameObject()).InPhysicsSteps();
}

void HexagonBridge::Sink() {
    status = Status::Disappearing;
    // Stored before the move begins, so Reset() puts a tile given back while sunk at its full
    // height again.
    _initialPosition = transform().position();
    if (movementParticle) movementParticle->gameObject().SetActive(true);
    FadeOut([this] {
        status = Status::WaitingForRespawn;
        // Switched off only once the sink has ended, so the tile keeps its colliders on the way
        // down.
        SetCollidersEnabled(false);
        After(static_cast<float>(RaceSettings().bridgeRebuildTime), [this] {
            DOReset();
            // Idle is set as the rise starts, but the colliders stay off until it ends, so no
            // entry comes in between.
            status = Status::Idle;
        });
    });
    status = Status::WaitingForDisappearingAnimation;
}

engine::Tween HexagonBridge::ColorTo(const engine::Color& c, float duration) {
    engine::Ref<engine::MeshRenderer> r = _renderer;
    return world()
        .tweens()
        .To([r] { return r ? r->material().GetColor("_Color").ToVec4() : glm::vec4(0); },
            [r](glm::vec4 v) {
                if (r) r->material().SetColor("_Color", engine::Color(v));
            },
            c.ToVec4(), duration)
        .SetTarget(gameObject());
}

engine::Tween HexagonBridge::FadeTo(float v, float duration) {
    engine::Ref<engine::MeshRenderer> r = _renderer;
    return world()
        .tweens()
        .To([r] { return r ? r->material().GetFloat("_Fade") : 0.0f; },
            [r](float f) {
                if (r) r->material().SetFloat("_Fade", f);
            },
            v, duration)
        .SetEase(engine::Ease::InCirc)
        .SetTarget(gameObject());
}

void HexagonBridge::FadeOut(std::function<void()> callback) {
    const Settings& s = RaceSettings();
    engine::Sequence seq = world().tweens().CreateSequence();
    // Relative, so the +0.5 in DOReset() undoes it: a tile at y 0.1 sinks to -0.4 and rises to 0.1
    // again.
    seq.Insert(0.0f, engine::DOMoveY(transform(), -0.5f, FadeLength)
                         .SetRelative()
                         .SetEase(engine::Ease::InCirc))
        .Insert(0.0f, FadeTo(0.0f, FadeLength))
        .Insert(0.0f, ColorTo(s.hexBridgeDisappearingColor, 0.5f));
    seq.SetTarget(gameObject());
    seq.InPhysicsSteps();
    seq.OnComplete(std::move(callback));
}

void HexagonBridge::DOReset() {
    engine::Ref<engine::SceneObject> laid;
    engine::RaycastHit hit;
    // Looks up to 3 units above the sunken tile for another one, such as a tile a runner laid over
    // the gap; its own object does not count.
    if (engine::Physics::Raycast(transform().position(), glm::vec3(0, 1, 0), hit, 3.0f,
                                 engine::Layers::Bit(CourseLayers::kHexagon)) &&
        hit.gameObject && hit.gameObject != &gameObject())
        laid = hit.gameObject;
    if (movementParticle) movementParticle->gameObject().SetActive(false);
    const Settings& s = RaceSettings();
    if (_renderer) _renderer->material().SetColor("_Color", s.hexBridgeDisappearingColor);
    engine::Sequence seq = world().tweens().CreateSequence();
    seq.Insert(0.0f, engine::DOMoveY(transform(), 0.5f, FadeLength)
                         .SetRelative()
                         .SetEase(engine::Ease::InCirc))
        .Insert(0.0f, FadeTo(1.0f, FadeLength))
        .Insert(0.0f, ColorTo(s.hexBridgeDefaultColor, 0.5f));
    seq.SetTarget(gameObject());
    seq.InPhysicsSteps();
    // The colliders come on before the tile found above goes back to the pool, so a runner
    // standing there has this one underneath.
    seq.OnComplete([this, laid] {
        SetCollidersEnabled(true);
        if (engine::SceneObject* tile = laid.Get())
            if (PoolManager* pool = PoolManager::Existing()) pool->destroy(*tile);
    });
}
