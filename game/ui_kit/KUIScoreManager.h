#pragma once
// The score label: points collected since it was last shown. It follows the progress bar's point
// events and is shown and hidden together with the level label.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace KUI {

class KUIScoreManager : public engine::Component {
public:
    engine::Ref<engine::Text> textLevel;
    float speedAnimation = 0.3f;  // seconds of the fade in and out
    bool animate = true;          // pulse the label when points arrive

    void OnEnable() override;

    void Show();
    void Hide();
    void AddPoints(int n);
    void UpdateTextUI();

    int points() const { return currentPoints; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("textLevel", &KUIScoreManager::textLevel);
        t.Field("speedAnimation", &KUIScoreManager::speedAnimation);
        t.Field("animate", &KUIScoreManager::animate);
    }

private:
    int currentPoints = 0;
};

}  // namespace KUI
