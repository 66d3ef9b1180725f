#pragma once
// The tutorial overlay: a gesture hint shown before the player's first touch and hidden on the
// first interaction, but never before `timeNotInteractable` seconds of real time have passed
// since the show (a touch that comes too early schedules the hide for that moment).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"

namespace KUI {

class TutorialManager : public engine::Component {
public:
    float timeNotInteractable = 1.0f;  // seconds of real time

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Show();
    void Hide();
    void SetActivationState();
    void UserIterationTrigged();
    engine::Routine ScheduleHideTutorial(float time);
    void HideTutorial();

    bool showing() const { return isShowing; }
    bool triggered() const { return triggeredHide; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("timeNotInteractable", &TutorialManager::timeNotInteractable);
        t.Method("UserIterationTrigged", &TutorialManager::UserIterationTrigged);
    }

private:
    double RealNow() const;

    engine::Ref<engine::SceneObject> tutorialContainer;  // first child of this object
    engine::Ref<engine::Button> buttonBackGround;        // on the container's first child
    double timeWhenShowIsCalled = 0.0;  // real time of the last show, 0 before the first
    bool isShowing = false;
    bool triggeredHide = false;
    engine::RoutineHandle scheduledHideRoutine;
};

}  // namespace KUI
