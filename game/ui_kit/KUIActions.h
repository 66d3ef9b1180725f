#pragma once
// The UI kit's action hub: game code calls the facade, the facade raises one of these lists, and
// every element manager that is enabled has subscribed its handlers. An element that the settings
// leave out is never built, so its actions have no subscribers and raising them does nothing.
// Listeners subscribe when enabled and remove exactly their pairs when disabled.
#include "engine/Event.h"
#include "game/ui_kit/GratificationSentence.h"

class KUIActions {
public:
    KUIActions() = delete;

    static engine::Event<> TutorialShowAction;
    static engine::Event<> TutorialHideAction;
    static engine::Event<> ShowPauseAction;
    static engine::Event<> PauseOpenAction;
    static engine::Event<> PauseCloseAction;
    static engine::Event<> ClickVibrationAction;
    static engine::Event<> ClickRestartAction;
    // Raised by the pause menu once it has closed after a restart tap; the game restarts the
    // level it is playing. The kit itself does not listen.
    static engine::Event<> RestartLevelAction;
    static engine::Event<> ClickSoundsAction;
    static engine::Event<int> ShowLevelCompleteAction;  // stars, 0-3
    static engine::Event<> HideLevelCompleteAction;
    static engine::Event<> ShowLevelLostAction;
    static engine::Event<> HideLevelLostAction;
    static engine::Event<> ShowCoinsLabelAction;
    static engine::Event<int> AddCoinsAction;     // coins to add
    static engine::Event<int> RemoveCoinsAction;  // coins to remove
    static engine::Event<> HideCoinsLabelAction;
    static engine::Event<int> ShowProgressBarAction;  // score to reach
    static engine::Event<> HideProgressBarAction;
    static engine::Event<> ResetProgressBarAction;
    static engine::Event<int> AddPointsAction;  // points to add
    static engine::Event<> ShowLevelLabelAction;
    static engine::Event<> HideLevelLabelAction;
    static engine::Event<> UpgradeLevelLabelAction;
    static engine::Event<> ResetLevelLabelAction;
    static engine::Event<KUI::GratificationSentence> ShowGratification;
    static engine::Event<> ShowGratificationsCicle;
    static engine::Event<> ShowRandomGratification;
    static engine::Event<> ResetGratificationCicle;
    static engine::Event<> ShowScoreAction;
    static engine::Event<> HideScoreAction;
    static engine::Event<int> AddScoreAction;  // points to add

    // Drops every subscriber of all 32 lists (tests that leave a world behind).
    static void ClearAll();
};
