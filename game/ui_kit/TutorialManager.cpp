/*
 * Shows and hides a tutorial overlay and turns the first touch into a hide request. The show and
 * hide actions each have two listeners: Show or Hide records the state, and SetActivationState
 * applies it to the objects. Update polls for touches and passes them to UserIterationTrigged,
 * which raises the hide action now or through a routine, depending on how long the overlay has
 * been up.
 */
#include "game/ui_kit/TutorialManager.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/PrintMachineHandler.h"

namespace KUI {

namespace {
void Say(const char* text, PrintMachineHandler::COLOR color = PrintMachineHandler::COLOR::NULL_) {
    PrintMachineHandler::Print(text, PrintMachineHandler::TYPE::DEBUG, color);
}
}  // namespace

void TutorialManager::OnEnable() {
    Listen(KUIActions::TutorialShowAction, &TutorialManager::Show);
    Listen(KUIActions::TutorialShowAction, &TutorialManager::SetActivationState);
    Listen(KUIActions::TutorialHideAction, &TutorialManager::Hide);
    Listen(KUIActions::TutorialHideAction, &TutorialManager::SetActivationState);

    tutorialContainer = nullptr;
    buttonBackGround = nullptr;
    const auto& children = transform().children();
    if (children.empty()) {
        engine::Log::Error("TutorialManager: " + gameObject().name +
                           " has no child holding the tutorial's visuals");
        return;
    }
    // The visuals are found by position, so the order of children matters: the container is this
    // object's first child and the button sits on the container's own first child.
    engine::SceneObject& c = children[0]->gameObject();
    tutorialContainer = &c;
    const auto& inner = c.transform().children();
    if (!inner.empty()) buttonBackGround = inner[0]->gameObject().GetComponent<engine::Button>();
    // A missing button is only logged, since touches are also picked up in Update.
    if (!buttonBackGround)
        engine::Log::Error("TutorialManager: " + gameObject().name +
                           " has no background button on the container's first child");
}

void TutorialManager::OnDisable() {
    // Keeps a hide scheduled before the disable from firing afterwards.
    if (scheduledHideRoutine) StopRoutine(scheduledHideRoutine);
}

double TutorialManager::RealNow() const {
    return world().time().realtimeSinceStartup;
}

void TutorialManager::Update() {
    if (triggeredHide) return;
    // A held button counts as well, so a press begun before the overlay appeared is taken as a
    // touch.
    if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0) ||
        engine::Input::GetMouseButtonUp(0))
        UserIterationTrigged();
}

void TutorialManager::Show() {
    Say("KUI:ACTION:TUTORIAL:show");
    isShowing = true;
    timeWhenShowIsCalled = RealNow();
    if (auto* b = buttonBackGround.Get()) b->gameObject().SetActive(true);
    if (auto* c = tutorialContainer.Get()) c->SetActive(true);
    triggeredHide = false;
}

void TutorialManager::Hide() {
    Say("KUI:ACTION:TUTORIAL:hide");
    isShowing = false;
}

void TutorialManager::SetActivationState() {
    if (auto* b = buttonBackGround.Get()) b->gameObject().SetActive(isShowing);
    if (auto* c = tutorialContainer.Get()) c->SetActive(isShowing);
}

void TutorialManager::UserIterationTrigged() {
    if (triggeredHide) return;
    // Set before anything else so that further touches during the wait neither restart the delay
    // nor raise a second hide. Show clears it.
    triggeredHide = true;
    const double now = RealNow();
    const double elapsed = std::fabs(now - timeWhenShowIsCalled);
    // Shown at 10.0 and touched at 10.4 with a limit of 1.0, elapsed is 0.4 and the routine waits
    // the remaining 0.6, hiding at about 11.0.
    if (elapsed < timeNotInteractable) {
        const float remaining =
            static_cast<float>(timeWhenShowIsCalled + timeNotInteractable - now);
        if (scheduledHideRoutine) StopRoutine(scheduledHideRoutine);
        scheduledHideRoutine = StartRoutine(ScheduleHideTutorial(remaining));
        Say("KUI:TUTORIAL:hide cannot call", PrintMachineHandler::COLOR::RED);
    } else {
        HideTutorial();
    }
    Say("KUI:TUTORIAL:user interacted");
}

engine::Routine TutorialManager::ScheduleHideTutorial(float time) {
    co_await engine::WaitRealSeconds(time);
    HideTutorial();
}

void TutorialManager::HideTutorial() {
    // Raises the action instead of calling Hide, because Hide alone only clears the flag and the
    // objects are switched off by SetActivationState.
    KUIActions::TutorialHideAction.Raise();
}

}  // namespace KUI
