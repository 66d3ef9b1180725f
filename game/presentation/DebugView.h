#pragma once
// The developers' overlay (--debug, F3 in a window): the frame-rate counter, the debug panel and
// a line per runner with its state, stack size and place. The panel's win and lose buttons go
// through the game-flow events; this view answers them by showing the matching result popup
// (through the race's game manager where one runs, else through the UI kit, as in the kit's demo
// scene).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class GameManager;

class DebugView : public engine::Component {
public:
    engine::Ref<engine::Text> runnersLabel;  // the per-runner lines
    float refreshInterval = 0.25f;           // seconds of real time between line updates

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Shows or hides the whole overlay (the F3 key).
    void Toggle();

    template <class B>
    static void Reflect(B& t) {
        t.Field("runnersLabel", &DebugView::runnersLabel)
            .Field("refreshInterval", &DebugView::refreshInterval);
        t.Method("Toggle", &DebugView::Toggle);
    }

private:
    void OnLevelWin();
    void OnLevelLose();
    // Moves the stored progress one level on and sends the race back to its level loading, so
    // the next level is built as after a win.
    void SkipLevel();
    void WriteRunnerLines();
    engine::Ref<GameManager> gameManager_;
    float sinceRefresh_ = 0.0f;
};
