/*
 * Turns pointer input into a steering direction through two states. While Listening, a press
 * engages the joystick and fixes its centre; while CapturingInput, each sample measures the
 * pointer's offset from that centre, until release zeroes the direction. Update and outside
 * callers share Sample, where a frame stamp lets only the first call of a frame do the work.
 */
#include "game/characters/InputManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

engine::Event<> InputManager::JoystickOnEvt;
engine::Event<> InputManager::JoystickOffEvt;

void InputManager::Awake() {
    JoystickOnEvt.Clear();
    JoystickOffEvt.Clear();
    if (!(_joystickRelativeRadius > 0.0f)) {
        // The direction divides by the radius; a zero or negative one would steer nowhere sane.
        engine::Log::Error("InputManager: _joystickRelativeRadius must be greater than 0, using 1");
        _joystickRelativeRadius = 1.0f;
    }
    _joystickRadius = _joystickRelativeRadius * static_cast<float>(engine::Input::screenWidth());
    if (!(_joystickRadius > 0.0f)) _joystickRadius = 1.0f;
}

void InputManager::Place(engine::Image* image, const glm::vec2& screen) {
    if (!image) return;
    // The overlay canvas is laid out so that a position equals the screen pixel position.
    const glm::vec3 at(screen.x, screen.y, 0.0f);
    if (engine::RectTransform* rect = image->rectTransform())
        rect->SetPosition(at);
    else
        image->transform().SetPosition(at);
}

void InputManager::SetCanvasActive(bool on) {
    if (InputCanvas) InputCanvas->gameObject().SetActive(on);
}

void InputManager::Engage() {
    JoystickOnEvt.Raise();
    _joystickCenter = engine::Input::mousePosition();
    if (_joysickVisible) {
        SetCanvasActive(true);
        Place(backgroundImage.Get(), _joystickCenter);
        Place(cursorImage.Get(), _joystickCenter);
    }
    status = Status::CapturingInput;
}

void InputManager::Update() {
    Sample();
}

void InputManager::Sample() {
    // The stamp is set before the inhibit test, so a second call in the same frame changes
    // nothing, even if the inhibit was lifted in between.
    if (sampledFrame_ == world().FrameCount()) return;
    sampledFrame_ = world().FrameCount();
    if (_inhibit) return;
    if (status == Status::Listening) {
        if (engine::Input::GetMouseButtonDown(0)) Engage();
    }
    if (status != Status::CapturingInput) return;
    // With centre (200, 300), radius 100 and the pointer at (350, 300), the offset is (1.5, 0),
    // clamped to (1, 0), so the knob stops at (300, 300).
    _direction = (engine::Input::mousePosition() - _joystickCenter) / _joystickRadius;
    if (glm::length(_direction) > 1.0f) _direction = glm::normalize(_direction);
    Place(cursorImage.Get(), _joystickCenter + _joystickRadius * _direction);
    if (engine::Input::GetMouseButtonUp(0)) {
        JoystickOffEvt.Raise();
        SetCanvasActive(false);
        status = Status::Listening;
        _direction = glm::vec2(0.0f);
    }
}

void InputManager::SetInhibit(bool val) {
    _inhibit = val;
    // A finger already down when the inhibit is lifted engages at once, without a new press; its
    // present position becomes the centre.
    if (val || !engine::Input::GetMouseButton(0)) {
        status = Status::Listening;
        _direction = glm::vec2(0.0f);
    } else {
        Engage();
    }
    if (_joysickVisible) SetCanvasActive(!val);
}
