#include "game/characters/CharacterController.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/characters/InputManager.h"
#include "game/core/RaceState.h"
#include "game/feedback/VibrationEvents.h"
#include "game/world/Bridge.h"
#include "game/world/CourseLayers.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/Hexagon.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"
#include "game/world/Spawner.h"

namespace {
// The physics clock is a sum of float steps: a fall of 48 steps of 1/60 s may read a hair short
// of 0.8 s (seconds).
constexpr double kClockSlack = 1e-5;
}  // namespace

void CharacterController::Awake() {
    layerMask = CourseLayers::GroundMask();
    _animator = GetComponent<engine::Animator>();
    _collider = GetComponent<engine::Collider>();
    _hexStack.clear();
    _bodyRenderer = BodyRenderer;
    // Otherwise the body is the first renderer below the runner (not the runner's own object,
    // not the crown).
    for (engine::Transform* child : transform().children()) {
        if (_bodyRenderer) break;
        if (Crown && &child->gameObject() == Crown.Get()) continue;
        if (HexPivot && &child->gameObject() == HexPivot.Get()) continue;
        if (auto* r = child->gameObject().GetComponentInChildren<engine::MeshRenderer>(true)) {
            _bodyRenderer = r;
            break;
        }
    }
}

engine::Material* CharacterController::_material() const {
    return _bodyRenderer ? &_bodyRenderer->material() : nullptr;
}

void CharacterController::OnEnable() {
    ResetRaceState();
    transform().SetRotation(glm::quat(1, 0, 0, 0));
}

void CharacterController::ResetRaceState() {
    // The walk onto the podium of a finish that no longer counts.
    world().tweens().Kill(gameObject());
    _finish = false;
    _controllable = false;
    _falling = false;
    _splashed = false;
    if (engine::SceneObject* s = splash.Get())
        if (PoolManager* pool = PoolManager::Existing()) pool->destroy(*s);
    splash = nullptr;
    if (_collider) _collider->SetEnabled(true);
    HoldBody(false);
    hex = nullptr;
    onSomeGround = onPlane = onPlatform = onBridge = false;
    _lastPlatform = nullptr;
    _currentBridge = nullptr;
    CleanHexagons();
    if (Crown) Crown->SetActive(false);
}

void CharacterController::HoldBody(bool hold) {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->isKinematic = hold;
        body->SetVelocity(glm::vec3(0));
    }
}

void CharacterController::OnDisable() {
    CleanHexagons();
}

void CharacterController::Init() {
    if (auto* a = _animator.Get()) {
        a->speed = 1.0f;
        a->SetTrigger("idle1");
        a->SetFloat("IdleFloat", engine::Random::Range(0.0f, 1.0f));
    }
    ResetRaceState();
}

void CharacterController::AddHexagons(int n) {
    if (n <= 0 || !HexPivot) return;
    PoolManager& pool = *PoolManager::Instance();
    engine::Transform& pivot = HexPivot->transform();
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* tile = pool.instantiate("hexagonObject");
        if (!tile) break;  // the pool logs nothing; a dry fixed pool just gives fewer tiles
        tile->transform().SetParent(&pivot, true);
        tile->transform().SetPosition(pivot.position() +
                                      pivot.up() * (0.03f * static_cast<float>(CurrentHexagons())));
        tile->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        _hexStack.push_back(tile);
    }
}

void CharacterController::RemoveTopHexagon() {
    while (!_hexStack.empty()) {
        engine::Ref<engine::SceneObject> top = _hexStack.back();
        _hexStack.pop_back();
        // A tile destroyed with its level or the world reads empty; it has nowhere to go back to.
        if (engine::SceneObject* tile = top.Get(); tile && !tile->destroyPending()) {
            if (PoolManager* pool = PoolManager::Existing()) pool->destroy(*tile);
            return;
        }
    }
}

void CharacterController::CleanHexagons() {
    while (!_hexStack.empty()) RemoveTopHexagon();
}

void CharacterController::ColorStack(const engine::Color& c) {
    for (const auto& ref : _hexStack) {
        if (!ref) continue;
        if (auto* r = ref->GetComponentInChildren<engine::MeshRenderer>(true))
            r->material().SetColor("_Color", c);
    }
}

void CharacterController::ColorLaidTile(engine::SceneObject& tile, const engine::Color& c) {
    if (auto* r = tile.GetComponent<engine::MeshRenderer>()) r->material().SetColor("_Color", c);
    if (auto* h = tile.GetComponent<Hexagon>()) {
        if (h->placementParticle) h->placementParticle->startColor = c;
        if (h->movementParticle) h->movementParticle->startColor = c;
    }
}

glm::quat CharacterController::Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    // Through the nearer of b and -b, so that the turn takes the short way.
    const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + target * t);
}

float CharacterController::TurnShare(float dt) {
    constexpr float kReferenceRate = 60.0f;  // frames per second the share is given for
    return 1.0f - std::pow(1.0f - kTurnSharePer60thSecond, dt * kReferenceRate);
}

void CharacterController::FixedUpdate() {
    if (_falling) {
        // The clock of the physics steps, so that a fall lasts as long at every frame rate.
        if (world().time().fixedTime + kClockSlack >= _fallEnds) Reappear();
        return;
    }
    if (RaceState* race = RaceState::Current(); race && race->Playing()) GroundStep(*race);
}

void CharacterController::GroundStep(RaceState& race) {
    Probe();
    hex = nullptr;
    if (onSomeGround || !onPlane) return;
    if (_hexStack.empty()) {
        VibrationEvents::Soft();
        _falling = true;
        _fallStart = transform().position();
        _fallEnds = world().time().fixedTime + kFallSeconds;
        if (_collider) _collider->SetEnabled(false);
        return;
    }
    hex = GridManager::Instance()->SpawnHexagon(transform().position(), false);
    if (hex) {
        race.TileLaid(*hex);
        RemoveTopHexagon();
        OnTileLaid(*hex);
    }
}

void CharacterController::Update() {
    if (_animator)
        _animator->SetBool("bringing", HexPivot && HexPivot->transform().childCount() > 0);
    RaceState* race = RaceState::Current();
    if (!race || !race->Playing()) return;

    if (Crown) {
        const bool leader = race->Leader() == this;
        if (Crown->activeSelf() != leader) Crown->SetActive(leader);
    }

    if (_falling && !_splashed && transform().position().y <= -1.0f) {
        _splashed = true;
        splash = PoolManager::Instance()->instantiate("splash");
        if (splash) {
            splash->transform().SetPosition(transform().position());
            if (auto* ps = splash->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
        }
    }

    if (_animator) {
        _animator->SetBool("placing", !onSomeGround && onPlane && !_hexStack.empty());
        _animator->SetBool("float", _falling);
    }
}

void CharacterController::Probe() {
    const glm::vec3 origin = transform().position() + glm::vec3(0, 1, 0);
    const glm::vec3 down(0, -1, 0);
    constexpr float kReach = 2.0f;  // world units below the origin, a metre under the feet
    // Which colliders lie below decides the flags. Their order only matters when the ray meets
    // more than one island or bridge collider (the nearest one is taken): only then are the hits
    // measured and sorted.
    std::vector<engine::Collider*>& below = _probeScratch;
    engine::Physics::RaycastColliders(origin, down, kReach, layerMask,
                                      engine::QueryTriggerInteraction::Collide, below);
    int platforms = 0, bridges = 0;
    for (const engine::Collider* c : below) {
        platforms += c->gameObject().layer == CourseLayers::kPlatform;
        bridges += c->gameObject().layer == CourseLayers::kBridge;
    }
    onSomeGround = onPlane = onPlatform = onBridge = false;
    if (platforms > 1 || bridges > 1) {
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
                 origin, down, kReach, layerMask, engine::QueryTriggerInteraction::Collide))
            if (hit.gameObject) ProbeHit(*hit.gameObject);
    } else {
        for (engine::Collider* c : below) ProbeHit(c->gameObject());
    }
    below.clear();
}

void CharacterController::ProbeHit(engine::SceneObject& hit) {
    const int layer = hit.layer;
    if (!onSomeGround && (layer == CourseLayers::kPlatform || layer == CourseLayers::kHexagon))
        onSomeGround = true;
    if (!onPlatform && layer == CourseLayers::kPlatform) {
        onPlatform = true;
        // An island without a Platform would leave the runner nowhere to come back to.
        if (auto* platform = hit.GetComponent<Platform>()) _lastPlatform = platform;
    }
    if (!onBridge && layer == CourseLayers::kBridge) {
        onBridge = true;
        _currentBridge = hit.GetComponentInParent<Bridge>();
    }
    if (!onPlane && layer == CourseLayers::kPlane) onPlane = true;
}

void CharacterController::Reappear() {
    // Without a platform seen yet, come back up where the fall began.
    const glm::vec3 base = _lastPlatform ? _lastPlatform->transform().position() : _fallStart;
    transform().SetPosition(base + glm::vec3(0, 2, 0));
    // The fall's speed would otherwise carry the runner through the island it reappears on.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0));
    if (_collider) _collider->SetEnabled(true);
    _falling = false;
    if (SpawnParticle) SpawnParticle->Play();
    if (_animator) {
        _animator->SetTrigger("idle1");
        _animator->SetFloat("IdleFloat", 0.0f);
    }
    _splashed = false;
    if (engine::SceneObject* s = splash.Get())
        if (PoolManager* pool = PoolManager::Existing()) pool->destroy(*s);
    splash = nullptr;
}

void CharacterController::CollectFrom(engine::Collider& other) {
    if (!other.gameObject().CompareTag("spawner")) return;
    auto* spawner = other.gameObject().GetComponent<Spawner>();
    if (!spawner) return;
    AddHexagons(spawner->HexaCount());
    spawner->Clean();
}

void CharacterController::OnTriggerEnter(engine::Collider& other) {
    if (_finish || !other.gameObject().CompareTag("Finish")) return;
    RaceState* race = RaceState::Current();
    const int podiumPlace = race ? race->TakePodiumPlace(*this) : 0;
    if (podiumPlace == 0) return;
    _finish = true;
    _controllable = false;
    HoldBody(true);
    if (IsPlayer()) InputManager::Instance()->SetInhibit(true);
    if (_animator) _animator->SetTrigger("jump2");
    PlayFinish(other, podiumPlace);
}

void CharacterController::PlayFinish(engine::Collider& finishVolume, int podiumPlace) {
    auto* final = finishVolume.gameObject().GetComponentInParent<FinalPlatform>();
    engine::SceneObject* place = nullptr;
    if (final) {
        switch (podiumPlace) {
            case 1:
                place = final->firstPlace.Get();
                break;
            case 2:
                place = final->secondPlace.Get();
                break;
            case 3:
                place = final->thirdPlace.Get();
                break;
            default:
                break;
        }
    }
    CleanHexagons();
    if (!place) return;  // a finish volume outside a FinalPlatform has no places to go to
    const glm::vec3 p = place->transform().position();
    engine::DOMoveZ(transform(), p.z, 1.0f).SetEase(engine::Ease::InOutSine);
    engine::Ref<engine::Animator> animator = _animator;
    engine::Transform* self = &transform();
    engine::DOMoveY(transform(), p.y + 1.0f, 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self, animator] {
            // Tweens tied to the runner die with it, so `self` is alive here.
            float yaw = 0.0f;
            if (engine::Camera* cam = engine::Camera::main())
                yaw = cam->transform().eulerAngles().y;
            engine::DORotateQuaternion(*self, engine::EulerToQuat(glm::vec3(0, yaw + 180.0f, 0)),
                                       0.25f)
                .OnComplete([animator] {
                    if (animator) animator->SetTrigger("win");
                });
        });
    engine::DOMoveX(transform(), p.x, 1.0f);
}
