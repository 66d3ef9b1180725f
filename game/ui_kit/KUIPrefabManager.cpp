/*
 * Offers game code one entry point to the UI kit and passes each call on as a KUIActions event.
 * Awake claims the single instance, builds the elements through KUIManager and may then show the
 * lobby. The elements subscribe to the events themselves, so the facade holds no pointers to them,
 * and a call for an element that wasn't built has no effect unless something else listens.
 */
#include "game/ui_kit/KUIPrefabManager.h"

#include "engine/World.h"
#include "game/ui_kit/KUIActions.h"

engine::Ref<KUIPrefabManager> KUIPrefabManager::instance;

namespace {
// A is deduced from both the event and the arguments, so their types must match exactly; an int
// event needs an int, for example.
template <class... A>
void RaiseIfHeard(engine::Event<A...>& action, A... args) {
    if (action.HasSubscribers()) action.Raise(args...);
}
}  // namespace

void KUIPrefabManager::Awake() {
    // A later copy must return here, before it could replace the instance or build a second kit.
    if (instance) {
        // The facade of the first scene stays the only one.
        world().Destroy(gameObject());
        return;
    }
    world().targetFrameRate = 60;
    world().vSyncCount = 0;
    // Set before the build, so code that runs during it can already reach Instance().
    instance = this;
    world().DontDestroyOnLoad(gameObject());
    kuiManager = std::make_unique<KUI::KUIManager>(settings, world());
    // Must follow the build: events raised before the elements subscribe would be dropped.
    if (autoShowLobby) ShowLobby();
}

void KUIPrefabManager::ShowLobby() {
    ShowTutorial();
    ShowPause();
    ShowCoinsLabel();
}

void KUIPrefabManager::ShowGameLost() {
    RaiseIfHeard(KUIActions::ShowLevelLostAction);
}
void KUIPrefabManager::HideGameLost() {
    RaiseIfHeard(KUIActions::HideLevelLostAction);
}

void KUIPrefabManager::ShowLevelCompleted(int stars) {
    const KUISettings* s = kuiManager ? kuiManager->Settings().get() : nullptr;
    // Stars switched off in the settings override the caller's count: a call with 3 raises the
    // action with 0.
    if (s && s->levelCompleteStars == KUI::LevelComplete::STARS::NO) stars = 0;
    RaiseIfHeard(KUIActions::ShowLevelCompleteAction, stars);
}
void KUIPrefabManager::HideLevelCompleted() {
    RaiseIfHeard(KUIActions::HideLevelCompleteAction);
}

void KUIPrefabManager::ShowProgressBar(int scoreToReach) {
    RaiseIfHeard(KUIActions::ShowProgressBarAction, scoreToReach);
}
void KUIPrefabManager::HideProgressBar() {
    RaiseIfHeard(KUIActions::HideProgressBarAction);
}
void KUIPrefabManager::ResetProgressBar() {
    RaiseIfHeard(KUIActions::ResetProgressBarAction);
}
void KUIPrefabManager::AddPoints(int toAdd) {
    // The score label listens to this action too, not just the progress bar.
    RaiseIfHeard(KUIActions::AddPointsAction, toAdd);
}

void KUIPrefabManager::ShowTutorial() {
    RaiseIfHeard(KUIActions::TutorialShowAction);
}

void KUIPrefabManager::ShowGratification(KUI::GratificationSentence sentence) {
    RaiseIfHeard(KUIActions::ShowGratification, sentence);
}
void KUIPrefabManager::ShowCicledCratification() {
    RaiseIfHeard(KUIActions::ShowGratificationsCicle);
}
void KUIPrefabManager::ShowRandomGratification() {
    RaiseIfHeard(KUIActions::ShowRandomGratification);
}
void KUIPrefabManager::ShowCompletedGratification() {
    RaiseIfHeard(KUIActions::ShowGratification, KUI::GratificationSentence::COMPLETED);
}

void KUIPrefabManager::ShowLevelLabel() {
    // Also shows the score label, which starts again from zero.
    RaiseIfHeard(KUIActions::ShowLevelLabelAction);
}
void KUIPrefabManager::HideLevelLabel() {
    RaiseIfHeard(KUIActions::HideLevelLabelAction);
}
void KUIPrefabManager::ResetLevelLabel() {
    RaiseIfHeard(KUIActions::ResetLevelLabelAction);
}
void KUIPrefabManager::AddUpgradeLevelLabel() {
    // Stores the higher level, but the label shows it only at the next ShowLevelLabel.
    RaiseIfHeard(KUIActions::UpgradeLevelLabelAction);
}

void KUIPrefabManager::ShowPause() {
    RaiseIfHeard(KUIActions::ShowPauseAction);
}

void KUIPrefabManager::ShowCoinsLabel() {
    RaiseIfHeard(KUIActions::ShowCoinsLabelAction);
}
void KUIPrefabManager::HideCoinsLabel() {
    RaiseIfHeard(KUIActions::HideCoinsLabelAction);
}
void KUIPrefabManager::AddCoins(int toAdd) {
    RaiseIfHeard(KUIActions::AddCoinsAction, toAdd);
}
void KUIPrefabManager::RemoveCoins(int toRemove) {
    RaiseIfHeard(KUIActions::RemoveCoinsAction, toRemove);
}
