#pragma once
// The dotted progress bar: a row of dots that pop in one per point event; on the point after its
// fourth step the row clears from right to left and the start dot comes back.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/ui_kit/KUIElements.h"

namespace KUI {

class DotProgressbarManager : public engine::Component {
public:
    engine::Ref<engine::Image> progressContainerImage;
    std::vector<std::shared_ptr<engine::Sprite>> containersSprites;  // by COLOR_DOTTED
    engine::Ref<engine::SceneObject> container;  // carries the animator with the trigger "out"
    std::vector<engine::Ref<engine::SceneObject>> dots;  // 0 the start dot, 1-4 the steps
    float speedPointsAnimation = 0.3f;                   // seconds of a dot's pop

    void OnEnable() override;

    void SetSettings(Progressbar::COLOR_DOTTED colorBase);
    void SetValues(int scoreToReach);
    void Show(int scoreToReach);
    void AddPoints(int pointsToAdd);
    void Reset();
    void ShowOneDotAfterReset();
    void Hide();

    int dot() const { return currentDot; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("progressContainerImage", &DotProgressbarManager::progressContainerImage);
        t.Field("containersSprites", &DotProgressbarManager::containersSprites);
        t.Field("container", &DotProgressbarManager::container);
        t.Field("dots", &DotProgressbarManager::dots);
        t.Field("speedPointsAnimation", &DotProgressbarManager::speedPointsAnimation);
    }

private:
    int currentDot = 0;
    int dotsToReach = 4;
};

}  // namespace KUI
