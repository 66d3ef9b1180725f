/*
 * Feeds the overlay's text and carries out its win, lose and skip requests. Start looks up the
 * game manager once, and the resulting handle decides between two modes: with a race running,
 * requests are passed to that manager by method name; without one, the popups come from the UI kit
 * and the text reads "no race". Update rewrites the runner lines on a real-time timer, apart from
 * the game-flow events.
 */
#include "game/presentation/DebugView.h"

#include <cstdio>
#include <string>

#include "engine/InspectorEvent.h"
#include "engine/World.h"
#include "game/characters/CharacterController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level_management/GameFlowEvents.h"
#include "game/level_management/SaveManager.h"
#include "game/presentation/UIDebugCanvas.h"
#include "game/ui_kit/KUIPrefabManager.h"

using Korvel::Events::GameFlowEvents;

namespace {
// Stars shown by a forced win: the most, so every part of the popup shows.
constexpr int kForcedWinStars = 3;

// The tests run from the most final state down, so a runner that has finished and is also not
// controllable reads "finished", not "waiting".
const char* StateOf(const CharacterController& c) {
    if (c._finish) return "finished";
    if (c._falling) return "falling";
    if (!c._controllable) return "waiting";
    return "running";
}
}  // namespace

void DebugView::Start() {
    // The race's game manager lives for the whole run; the kit's demo scene has none.
    gameManager_ = world().FindObjectOfType<GameManager>();
    // Skipping needs a race, so the panel's skip call is wired only when a game manager was found.
    // The listener holds a handle, not a raw pointer, because the panel's list may outlive this
    // view.
    if (gameManager_) {
        if (UIDebugCanvas* panel = GetComponentInChildren<UIDebugCanvas>(true)) {
            engine::Ref<DebugView> self(this);
            panel->LevelSkipCall.AddListener([self] {
                if (DebugView* v = self.Get()) v->SkipLevel();
            });
        }
    }
    WriteRunnerLines();
}

void DebugView::OnEnable() {
    Listen(GameFlowEvents::OnLevelWin, &DebugView::OnLevelWin);
    Listen(GameFlowEvents::OnLevelLose, &DebugView::OnLevelLose);
}

void DebugView::Update() {
    // Unscaled time keeps the lines fresh when game time is slowed or stopped. The overshoot is
    // dropped: with 0.1 s frames and an interval of 0.25 s, a refresh comes every 0.3 s.
    sinceRefresh_ += world().time().unscaledDeltaTime;
    if (sinceRefresh_ < refreshInterval) return;
    sinceRefresh_ = 0.0f;
    WriteRunnerLines();
}

void DebugView::Toggle() {
    gameObject().SetActive(!gameObject().activeSelf());
}

void DebugView::OnLevelWin() {
    // The game manager's own popup step, by name: it is the race's, not a public operation.
    if (GameManager* gm = gameManager_.Get())
        engine::CallOnObject(gm->gameObject(), "GameManager", "ShowLevelComplete", {});
    else if (KUIPrefabManager* kit = KUIPrefabManager::Instance())
        kit->ShowLevelCompleted(kForcedWinStars);
}

void DebugView::OnLevelLose() {
    if (GameManager* gm = gameManager_.Get())
        engine::CallOnObject(gm->gameObject(), "GameManager", "ShowLevelLost", {});
    else if (KUIPrefabManager* kit = KUIPrefabManager::Instance())
        kit->ShowGameLost();
}

void DebugView::SkipLevel() {
    GameManager* gm = gameManager_.Get();
    const LevelManager* lm = world().FindObjectOfType<LevelManager>();
    if (!gm || !lm || !lm->levelManagerPrefab) return;
    // Progress must be stored before the status changes, since the loading that follows picks its
    // level from it.
    Korvel::LevelManagement::SaveManager::Instance()->SaveLevelProgress(
        lm->levelManagerPrefab->CurrentLevelIndex() + 1);
    engine::CallOnObject(gm->gameObject(), "GameManager", "SetStatusToLoadingLevel", {});
}

void DebugView::WriteRunnerLines() {
    engine::Text* label = runnersLabel.Get();
    if (!label) return;
    const GameManager* gm = gameManager_.Get();
    if (!gm) {
        label->text = "no race";
        return;
    }
    std::string lines;
    int place = 0;
    // positionsArray is kept in ranking order by the game manager.
    for (const engine::Ref<CharacterController>& r : gm->positionsArray) {
        // Counted before the null check, so a runner that is gone still uses up its place: with
        // the second of three missing, the lines are numbered 1 and 3.
        ++place;
        const CharacterController* c = r.Get();
        if (!c) continue;
        char line[160];
        std::snprintf(line, sizeof line, "%d. %s  %s  stack %d\n", place,
                      c->gameObject().name.c_str(), StateOf(*c), c->CurrentHexagons());
        lines += line;
    }
    label->text = lines.empty() ? "no runners" : lines;
}
