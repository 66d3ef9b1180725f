#include "game/characters/PlayerController.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/characters/InputManager.h"
#include "game/core/RaceState.h"
#include "game/feedback/SoundManager.h"

engine::Ref<PlayerController> PlayerController::Instance;

namespace {
const char* const kTileLaidSound = "tile";  // a tag of the sound set
}  // namespace

void PlayerController::Awake() {
    CharacterController::Awake();
    if (!Instance) {
        Instance = this;
    } else if (Instance.Get() != this) {
        world().Destroy(gameObject());  // only one player's runner exists
        return;
    }
    if (engine::Material* m = _material()) m->SetColor("_Color", RaceSettings().PlayerColor);
}

void PlayerController::OnEnable() {
    CharacterController::OnEnable();
    if (SpawnParticle) SpawnParticle->startColor = RaceSettings().PlayerColor;
}

void PlayerController::AddHexagons(int n) {
    CharacterController::AddHexagons(n);
    ColorStack(RaceSettings().PlayerHexagonColor);
}

void PlayerController::Update() {
    CharacterController::Update();
    if (_falling) return;

    const glm::vec2 direction = ReadJoystick();
    if (_animator) {
        _animator->speed =
            _steering ? std::sin(0.4f + glm::length(direction) * 3.14159265f / 2.0f) : 1.0f;
        _animator->SetBool("run", _controllable && glm::length(direction) > 0.0f);
    }
}

glm::vec2 PlayerController::ReadJoystick() {
    InputManager& input = *InputManager::Instance();
    input.Sample();
    const glm::vec2 direction = input.Direction();
    _steering = input.isJoystickInUse() && _controllable;
    if (_steering) {
        _speed = RaceSettings().PlayerSpeed;
        _dir = direction;
    }
    return direction;
}

void PlayerController::OnTileLaid(engine::SceneObject& tile) {
    ColorLaidTile(tile, RaceSettings().PlayerHexagonColor);
    // Only the player's own tiles knock: three opponents' would drown the race in clicks.
    Korvel::Audio::SoundManager::Instance()->PlaySound(kTileLaidSound);
}

void PlayerController::FixedUpdate() {
    CharacterController::FixedUpdate();
    // The runner moves in the physics step with its body, so that it covers the same ground and
    // meets the same tiles at every frame rate, steered by this frame's finger.
    if (_falling || !_controllable) return;
    ReadJoystick();
    if (!_steering) return;
    _dt = world().time().deltaTime;
    const glm::vec3 look(_dir.x, 0.0f, _dir.y);
    // The look rotation of a zero vector is the identity (facing world +z).
    const glm::quat target =
        glm::length(look) > 0.0f ? engine::LookRotation(look) : glm::quat(1, 0, 0, 0);
    transform().SetRotation(Nlerp(transform().rotation(), target, TurnShare(_dt)));
    transform().SetPosition(transform().position() +
                            glm::vec3(_dt * _speed * _dir.x, 0.0f, _dt * _speed * _dir.y));
}

void PlayerController::OnTriggerStay(engine::Collider& other) {
    CollectFrom(other);
}

void PlayerController::StartIdleAnimation() {
    if (!_controllable || !_animator) return;
    _animator->speed = 1.0f;
    _animator->SetTrigger("idle1");
    _animator->SetFloat("IdleFloat", engine::Random::Range(0.0f, 1.0f));
}
