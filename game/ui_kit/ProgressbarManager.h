#pragma once
// The filling progress bar (rounded or squared): the fill image grows from empty to full as
// points arrive while the spike, a particle emitter, travels along the bar to the fill edge.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/ui_kit/KUIElements.h"

namespace KUI {

class ProgressbarManager : public engine::Component {
public:
    engine::Ref<engine::Image> progressContainerImage;
    engine::Ref<engine::Image> progressImageFill;  // filled type, 0 (empty) to 1 (full)
    std::vector<std::shared_ptr<engine::Sprite>> containersSprites;  // by Progressbar::COLOR_BASE
    std::vector<std::shared_ptr<engine::Sprite>> fillbarSprites;     // by Progressbar::COLOR_BAR
    engine::Ref<engine::SceneObject> startPointSpike;    // empty bar end of the spike's path
    engine::Ref<engine::SceneObject> endPointSpike;      // full bar end
    engine::Ref<engine::SceneObject> particleTransform;  // the spike; moves along local x
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    engine::Ref<engine::SceneObject> container;  // carries the animator with the trigger "out"
    float speedPointsAnimation = 0.3f;           // seconds per fill, travel and reset
    float offsetStartXSpike = 0.0f;  // how far before startPointSpike the spike starts (local x)

    void OnEnable() override;

    void SetSettings(Progressbar::COLOR_BAR colorBar, Progressbar::COLOR_BASE colorBase);
    void SetValues(int scoreToReach);
    void Show(int scoreToReach);
    void AddPoints(int pointsToAdd);
    void Reset();
    void Hide();
    void PlayStatusParticles(bool play);

    int score() const { return currentScore; }
    int target() const { return scoreToReach; }
    float xPerPoint() const { return xSpikeAmountSinglePoint; }
    const glm::vec3& spikeStart() const { return posStart; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("progressContainerImage", &ProgressbarManager::progressContainerImage);
        t.Field("progressImageFill", &ProgressbarManager::progressImageFill);
        t.Field("containersSprites", &ProgressbarManager::containersSprites);
        t.Field("fillbarSprites", &ProgressbarManager::fillbarSprites);
        t.Field("startPointSpike", &ProgressbarManager::startPointSpike);
        t.Field("endPointSpike", &ProgressbarManager::endPointSpike);
        t.Field("particleTransform", &ProgressbarManager::particleTransform);
        t.Field("particles", &ProgressbarManager::particles);
        t.Field("container", &ProgressbarManager::container);
        t.Field("speedPointsAnimation", &ProgressbarManager::speedPointsAnimation);
        t.Field("offsetStartXSpike", &ProgressbarManager::offsetStartXSpike);
    }

private:
    float fillAmountSinglePoint = 0.0f;
    float xSpikeAmountSinglePoint = 0.0f;
    int scoreToReach = 0;
    int currentScore = 0;
    glm::vec3 posStart{0.0f};
};

}  // namespace KUI
