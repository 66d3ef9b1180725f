/*
 * Keeps a score between 0 and a target and shows it twice, as the fill of an image and as the
 * position of a spike. SetValues must come first: it turns the target into a fill step and a
 * distance step per point. AddPoints multiplies those steps by the total score and starts tweens
 * towards the result, replacing any that still run. Reset goes back to zero but keeps the target
 * and both steps.
 */
#include "game/ui_kit/ProgressbarManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

namespace {
constexpr const char* kName = "ProgressbarManager";
}  // namespace

void ProgressbarManager::OnEnable() {
    Listen(KUIActions::ShowProgressBarAction, &ProgressbarManager::SetValues);
    Listen(KUIActions::ShowProgressBarAction, &ProgressbarManager::Show);
    Listen(KUIActions::HideProgressBarAction, &ProgressbarManager::Hide);
    Listen(KUIActions::HideProgressBarAction, &ProgressbarManager::Reset);
    Listen(KUIActions::AddPointsAction, &ProgressbarManager::AddPoints);
    Listen(KUIActions::ResetProgressBarAction, &ProgressbarManager::Reset);
}

void ProgressbarManager::SetSettings(Progressbar::COLOR_BAR colorBar,
                                     Progressbar::COLOR_BASE colorBase) {
    if (auto* img = progressContainerImage.Get())
        if (auto* s =
                At(containersSprites, static_cast<int>(colorBase), kName, "containersSprites"))
            img->sprite = *s;
    if (auto* img = progressImageFill.Get())
        if (auto* s = At(fillbarSprites, static_cast<int>(colorBar), kName, "fillbarSprites"))
            img->sprite = *s;
}

void ProgressbarManager::SetValues(int score) {
    scoreToReach = score;
    currentScore = 0;
    // A target of 0 gives infinite steps, but AddPoints then never moves anything (0 >= 0).
    fillAmountSinglePoint = 1.0f / static_cast<float>(scoreToReach);
    const float startX = startPointSpike ? startPointSpike->transform().localPosition().x : 0.0f;
    const float endX = endPointSpike ? endPointSpike->transform().localPosition().x : 0.0f;
    // With the markers at x -100 and 100 and a target of 25, one point moves the spike 200 / 25 =
    // 8 units. The absolute value makes the travel run towards larger x.
    xSpikeAmountSinglePoint = std::fabs(endX - startX) / static_cast<float>(scoreToReach);
    posStart = startPointSpike ? startPointSpike->transform().localPosition() : glm::vec3(0.0f);
    // The offset moves the start of the travel but does not enter the step computed above.
    posStart.x -= offsetStartXSpike;
    if (auto* spike = particleTransform.Get()) spike->transform().SetLocalPosition(posStart);
    PlayStatusParticles(false);
}

void ProgressbarManager::Show(int) {
    SetActive(container, true);
}

void ProgressbarManager::AddPoints(int pointsToAdd) {
    // This also holds before the first SetValues, when both are 0, so points arriving then are
    // dropped.
    if (currentScore >= scoreToReach) return;
    // Clamped to the target: 23 + 5 with a target of 25 gives 25.
    currentScore = std::min(currentScore + pointsToAdd, scoreToReach);

    if (auto* spike = particleTransform.Get()) {
        engine::Transform& tr = spike->transform();
        const glm::vec3 here = tr.localPosition();
        world().tweens().Kill(*spike);
        // Written back after the kill so that the new travel starts where the spike stood,
        // whatever the kill does to the transform.
        tr.SetLocalPosition(here);
        // The callbacks run later, when this object may be gone, so they hold a checked reference
        // instead of this.
        engine::Ref<ProgressbarManager> self(this);
        engine::DOLocalMoveX(tr, posStart.x + xSpikeAmountSinglePoint * currentScore,
                             speedPointsAnimation)
            .OnStart([self] {
                if (auto* m = self.Get()) m->PlayStatusParticles(true);
            })
            .OnComplete([self] {
                if (auto* m = self.Get()) m->PlayStatusParticles(false);
            });
    }
    if (auto* fill = progressImageFill.Get()) {
        world().tweens().Kill(*fill);
        // Computed from the total, not from the current fill, so cutting a tween short loses
        // nothing: 10 of 25 points always aims at 0.04 * 10 = 0.4.
        engine::DOFillAmount(*fill, fillAmountSinglePoint * static_cast<float>(currentScore),
                             speedPointsAnimation);
    }
}

void ProgressbarManager::Reset() {
    currentScore = 0;
    PlayStatusParticles(false);
    if (auto* spike = particleTransform.Get()) {
        world().tweens().Kill(*spike);
        // The spike jumps back at once, while the fill below shrinks over speedPointsAnimation
        // seconds.
        spike->transform().SetLocalPosition(posStart);
    }
    engine::Image* fill = progressImageFill.Get();
    if (!fill || fill->fillAmount == 0.0f) return;
    world().tweens().Kill(*fill);
    engine::DOFillAmount(*fill, 0.0f, speedPointsAnimation);
}

void ProgressbarManager::Hide() {
    // Only sets the trigger; the container is not deactivated here.
    if (auto* c = container.Get())
        if (auto* a = c->GetComponent<engine::Animator>()) a->SetTrigger("out");
}

void ProgressbarManager::PlayStatusParticles(bool play) {
    for (auto& p : particles)
        if (auto* ps = p.Get()) {
            if (play)
                ps->Play();
            else
                ps->Stop();
        }
}

}  // namespace KUI
