#pragma once
// The level label: shows the kit's own level number, kept in the preferences under "KUILevel".
// An upgrade is stored at once but shows at the next Show.
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/KUIElements.h"

namespace KUI {

class KUILevelManager : public engine::Component {
public:
    // Largest level number the label keeps: one more than the most levels the progress counts.
    static constexpr int kMaxLevel = 1000001;
    std::vector<engine::Color> colorsText;  // entry k serves COLOR_LEVEL k + 1
    engine::Ref<engine::Text> textLevel;
    float speedAnimation = 0.3f;  // seconds of the fade in and out

    void OnEnable() override;

    void SetSettings(KUILevel::COLOR_LEVEL colorLevel);
    void Show();
    void Hide();
    void UpdateLevel();
    void Reset();
    void UpdateTextUI();

    int level() const { return currentLevel; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("colorsText", &KUILevelManager::colorsText);
        t.Field("textLevel", &KUILevelManager::textLevel);
        t.Field("speedAnimation", &KUILevelManager::speedAnimation);
    }

private:
    int currentLevel = 0;
};

}  // namespace KUI
