#pragma once
// The player's runner: steered by the joystick, dressed in the player's colours, collects the
// pile of any spawner it stands in.
#include <glm/glm.hpp>

#include "game/characters/CharacterController.h"

class PlayerController : public CharacterController {
public:
    float _dt = 0.0f;     // the physics step of the last steered move, seconds
    float _speed = 0.0f;  // Settings.PlayerSpeed, read afresh each steered frame
    glm::vec2 _dir{0.0f};
    bool _steering = false;  // the joystick steers the runner in this frame

    // The player's runner: the first one created.
    static engine::Ref<PlayerController> Instance;

    void AddHexagons(int n) override;
    void StartIdleAnimation();
    bool IsPlayer() const override { return true; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;

    template <class B>
    static void Reflect(B& t) {
        CharacterController::Reflect(t);
        t.Method("StartIdleAnimation", &PlayerController::StartIdleAnimation);
    }

protected:
    void OnTileLaid(engine::SceneObject& tile) override;

private:
    // This frame's joystick: sets _steering, and _dir and _speed while it steers. Its direction.
    glm::vec2 ReadJoystick();
};
