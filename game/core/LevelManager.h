#pragma once
// Fronts the template level loader for the game: requests loads, tells the current level index
// and, once a load has completed, raises LevelSetupEvt and shows the level label. The loader's
// load routine runs on this component, so the manager outlives every load it runs.
#include <memory>

#include "engine/InspectorEvent.h"
#include "game/core/Singleton.h"
#include "game/level_management/PrefabLevelManager.h"

class LevelManager : public Singleton<LevelManager> {
public:
    engine::InspectorEvent LevelSetupEvt;
    std::shared_ptr<Korvel::LevelManagement::PrefabLevelManager> levelManagerPrefab;

    // The loader's current index, not wrapped (0 without a loader).
    int Current() const;
    // The level set's index of the current level's template (Current() wrapped), or -1 without
    // levels; and the number of templates in the set.
    int CurrentTemplate() const;
    int LevelCount() const;
    void LoadLevel(int index);

    // Developer controls for authored buttons; none of them clears the level first.
    void ButtonNext();
    void ButtonSave();  // stores the current index itself, not the index plus one
    void ButtonReload();

    void OnEnable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("LevelSetupEvt", &LevelManager::LevelSetupEvt);
        t.Field("levelManagerPrefab", &LevelManager::levelManagerPrefab);
        t.Method("ButtonNext", &LevelManager::ButtonNext);
        t.Method("ButtonSave", &LevelManager::ButtonSave);
        t.Method("ButtonReload", &LevelManager::ButtonReload);
    }

private:
    void LevelSetup();
    bool HasLoader(const char* what) const;
};
