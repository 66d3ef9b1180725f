#pragma once
// The floating joystick: where the finger goes down becomes the centre; the finger's offset from
// it, in joystick radii and clamped to length 1, is the steering direction. Can be inhibited as a
// whole while the game wants no player input.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/Singleton.h"

class InputManager : public Singleton<InputManager> {
public:
    enum class Status : int { Listening = 0, CapturingInput = 1 };

    // "Joystick radius in ScreenWidth units (1 = ScreenWidth)"; must be greater than 0.
    float _joystickRelativeRadius = 1.0f;
    bool _joysickVisible = false;
    engine::Ref<engine::Canvas> InputCanvas;
    engine::Ref<engine::Image> backgroundImage;  // the base ring, at the centre
    engine::Ref<engine::Image> cursorImage;      // the knob
    Status status = Status::Listening;
    glm::vec2 _direction{0.0f};       // length at most 1; x right, y up the screen
    glm::vec2 _joystickCenter{0.0f};  // pixels, origin bottom-left
    float _joystickRadius = 0.0f;     // pixels, fixed at creation
    bool _inhibit = false;

    // Made anew for every joystick created; subscribe after that.
    static engine::Event<> JoystickOnEvt;
    static engine::Event<> JoystickOffEvt;

    bool isJoystickInUse() const { return status == Status::CapturingInput; }
    glm::vec2 Direction() const { return _direction; }
    void SetInhibit(bool val);
    // Reads the finger for this frame: engages where it goes down, follows it, lets go where it
    // comes up. Once a frame, for whoever asks first: the player's runner in the frame's first
    // physics step, so that it moves with this frame's finger, or else the manager's Update.
    void Sample();

    void Awake() override;
    void Update() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("_joystickRelativeRadius", &InputManager::_joystickRelativeRadius)
            .Field("_joysickVisible", &InputManager::_joysickVisible)
            .Field("InputCanvas", &InputManager::InputCanvas)
            .Field("backgroundImage", &InputManager::backgroundImage)
            .Field("cursorImage", &InputManager::cursorImage)
            .Method("SetInhibit", &InputManager::SetInhibit);
    }

private:
    void Engage();
    void SetCanvasActive(bool on);
    static void Place(engine::Image* image, const glm::vec2& screen);

    uint64_t sampledFrame_ = 0;  // World frame count of the last Sample (frames count from 1)
};
