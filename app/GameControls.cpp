#include "app/GameControls.h"

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/InputManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/LevelLostManager.h"
#include "game/ui_kit/PauseManager.h"

namespace app {

namespace {

glm::vec2 ScreenMiddle() {
    return {engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.5f};
}

// Without the scene's joystick, a fifth of the screen width is a comfortable thumb's travel.
constexpr float kFallbackRadiusOfWidth = 0.2f;

}  // namespace

void PressBack(engine::World& world) {
    for (KUI::PauseManager* pause : world.FindObjectsOfType<KUI::PauseManager>()) {
        for (const auto& ref : pause->buttonPause) {
            engine::Button* button = ref.Get();
            if (button && button->isActiveAndEnabled() && button->interactable) {
                button->Click();
                return;
            }
        }
    }
    // The menu is open but its button is gone (a popup took over): close it all the same.
    if (KUI::PauseManager::opened) KUIActions::PauseCloseAction.Raise();
}

void PressTap(engine::World& world) {
    engine::Button* popup = nullptr;
    for (auto* m : world.FindObjectsOfType<KUI::LevelCompleteManager>())
        if (engine::Button* b = m->ButtonContinue.Get(); b && b->isActiveAndEnabled()) popup = b;
    for (auto* m : world.FindObjectsOfType<KUI::LevelLostManager>())
        if (engine::Button* b = m->ButtonContinue.Get(); b && b->isActiveAndEnabled()) popup = b;
    glm::vec2 at = ScreenMiddle();
    if (popup)
        if (auto* rect = popup->gameObject().GetComponent<engine::RectTransform>())
            at = rect->screenRect().center();
    engine::Input::Queue(engine::PointerEventKind::Down, at);
    engine::Input::Queue(engine::PointerEventKind::Up, at);
}

void PadSteering::Update(engine::World& world, const glm::vec2& stick, bool pointerBusy) {
    const bool deflected = stick != glm::vec2(0.0f);
    if (!steering_) {
        if (!deflected || pointerBusy) return;
        centre_ = ScreenMiddle();
        // The scene's joystick keeps its radius from its creation, so it is looked up once a drag.
        radius_ = kFallbackRadiusOfWidth * static_cast<float>(engine::Input::screenWidth());
        if (auto* joystick = world.FindObjectOfType<InputManager>();
            joystick && joystick->_joystickRadius > 0.0f)
            radius_ = joystick->_joystickRadius;
        engine::Input::Queue(engine::PointerEventKind::Down, centre_);
        steering_ = true;
        // The joystick takes its centre from where the press is read, so the deflection
        // follows from the next frame on, as a finger's would.
        return;
    }
    if (!deflected) {
        engine::Input::Queue(engine::PointerEventKind::Up, centre_);
        steering_ = false;
        return;
    }
    engine::Input::Queue(engine::PointerEventKind::Move, centre_ + stick * radius_);
}

}  // namespace app
