#pragma once
// The UI kit's facade: game code calls these methods on KUIPrefabManager::Instance(); each raises
// one action of KUIActions when the action has subscribers, and does nothing otherwise. The first
// facade created builds the kit (KUIManager) and survives scene loads; later copies remove
// themselves.
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui_kit/GratificationSentence.h"
#include "game/ui_kit/KUIManager.h"
#include "game/ui_kit/KUISettings.h"

class KUIPrefabManager : public engine::Component {
public:
    std::shared_ptr<KUISettings> settings;
    bool autoShowLobby = false;  // show the lobby elements right after the build

    // The live facade; nullptr until the first one is created (and after it is destroyed).
    static KUIPrefabManager* Instance() { return instance.Get(); }

    void Awake() override;

    void ShowLobby();
    void ShowGameLost();
    void HideGameLost();
    void ShowLevelCompleted(int stars);
    void HideLevelCompleted();
    void ShowProgressBar(int scoreToReach);
    void HideProgressBar();
    void ResetProgressBar();
    void AddPoints(int toAdd);
    void ShowTutorial();
    void ShowGratification(KUI::GratificationSentence sentence);
    void ShowCicledCratification();
    void ShowRandomGratification();
    void ShowCompletedGratification();
    void ShowLevelLabel();
    void HideLevelLabel();
    void ResetLevelLabel();
    void AddUpgradeLevelLabel();
    void ShowPause();
    void ShowCoinsLabel();
    void HideCoinsLabel();
    void AddCoins(int toAdd);
    void RemoveCoins(int toRemove);

    const KUI::KUIManager* manager() const { return kuiManager.get(); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("settings", &KUIPrefabManager::settings);
        t.Field("autoShowLobby", &KUIPrefabManager::autoShowLobby);
        t.Method("ShowLobby", &KUIPrefabManager::ShowLobby);
        t.Method("ShowGameLost", &KUIPrefabManager::ShowGameLost);
        t.Method("HideGameLost", &KUIPrefabManager::HideGameLost);
        t.Method("ShowLevelCompleted", &KUIPrefabManager::ShowLevelCompleted);
        t.Method("HideLevelCompleted", &KUIPrefabManager::HideLevelCompleted);
        t.Method("ShowProgressBar", &KUIPrefabManager::ShowProgressBar);
        t.Method("HideProgressBar", &KUIPrefabManager::HideProgressBar);
        t.Method("ResetProgressBar", &KUIPrefabManager::ResetProgressBar);
        t.Method("AddPoints", &KUIPrefabManager::AddPoints);
        t.Method("ShowTutorial", &KUIPrefabManager::ShowTutorial);
        t.Method("ShowCicledCratification", &KUIPrefabManager::ShowCicledCratification);
        t.Method("ShowRandomGratification", &KUIPrefabManager::ShowRandomGratification);
        t.Method("ShowCompletedGratification", &KUIPrefabManager::ShowCompletedGratification);
        t.Method("ShowLevelLabel", &KUIPrefabManager::ShowLevelLabel);
        t.Method("HideLevelLabel", &KUIPrefabManager::HideLevelLabel);
        t.Method("ResetLevelLabel", &KUIPrefabManager::ResetLevelLabel);
        t.Method("AddUpgradeLevelLabel", &KUIPrefabManager::AddUpgradeLevelLabel);
        t.Method("ShowPause", &KUIPrefabManager::ShowPause);
        t.Method("ShowCoinsLabel", &KUIPrefabManager::ShowCoinsLabel);
        t.Method("HideCoinsLabel", &KUIPrefabManager::HideCoinsLabel);
        t.Method("AddCoins", &KUIPrefabManager::AddCoins);
        t.Method("RemoveCoins", &KUIPrefabManager::RemoveCoins);
    }

private:
    static engine::Ref<KUIPrefabManager> instance;
    std::unique_ptr<KUI::KUIManager> kuiManager;
};
