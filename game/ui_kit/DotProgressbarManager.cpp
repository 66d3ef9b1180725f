/*
 * Animates a row of dots by scaling them between zero and one, with currentDot as the index of the
 * step reached. Showing the bar zeroes that count and hides the step dots, and each point event
 * then pops the next dot. The point past the last step raises the reset action, which comes back
 * to this object's own handlers to clear the row and start again.
 */
#include "game/ui_kit/DotProgressbarManager.h"

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

namespace {
constexpr const char* kName = "DotProgressbarManager";
}

void DotProgressbarManager::OnEnable() {
    Listen(KUIActions::ShowProgressBarAction, &DotProgressbarManager::SetValues);
    Listen(KUIActions::ShowProgressBarAction, &DotProgressbarManager::Show);
    Listen(KUIActions::HideProgressBarAction, &DotProgressbarManager::Hide);
    Listen(KUIActions::HideProgressBarAction, &DotProgressbarManager::Reset);
    Listen(KUIActions::AddPointsAction, &DotProgressbarManager::AddPoints);
    // Reset has to come before ShowOneDotAfterReset: it kills the tweens of a visible dot 0, which
    // would cancel the pop that the second handler queues.
    Listen(KUIActions::ResetProgressBarAction, &DotProgressbarManager::Reset);
    Listen(KUIActions::ResetProgressBarAction, &DotProgressbarManager::ShowOneDotAfterReset);
}

void DotProgressbarManager::SetSettings(Progressbar::COLOR_DOTTED colorBase) {
    if (auto* img = progressContainerImage.Get())
        if (auto* s =
                At(containersSprites, static_cast<int>(colorBase), kName, "containersSprites"))
            img->sprite = *s;
}

void DotProgressbarManager::SetValues(int) {
    currentDot = 0;
    if (!dots.empty())
        if (auto* d = dots[0].Get()) {
            world().tweens().Kill(*d);
            d->transform().SetLocalScale(glm::vec3(0.0f));
            engine::DOScale(d->transform(), 1.0f, speedPointsAnimation)
                .SetEase(engine::Ease::OutBounce)
                .SetDelay(0.5f);
        }
    // Counts down and stops short of dot 0, which is animated above: five dots give k = 4, 3, 2,
    // 1, and an empty row gives no pass.
    for (size_t k = dots.size(); k-- > 1;)
        if (auto* d = dots[k].Get()) d->transform().SetLocalScale(glm::vec3(0.0f));
}

void DotProgressbarManager::Show(int) {
    dotsToReach = 4;
    SetActive(container, true);
}

void DotProgressbarManager::AddPoints(int) {
    ++currentDot;
    // One event is one dot, whatever its argument. After a show, four calls take currentDot to 4;
    // the fifth makes it 5, above dotsToReach, and the raised action has Reset put it back to 0.
    if (currentDot > dotsToReach) {
        KUIActions::ResetProgressBarAction.Raise();
        return;
    }
    // With fewer dots than steps the count still advances, but there is nothing to pop.
    if (currentDot >= static_cast<int>(dots.size())) return;
    if (auto* d = dots[static_cast<size_t>(currentDot)].Get()) {
        world().tweens().Kill(*d);
        d->transform().SetLocalScale(glm::vec3(0.0f));
        engine::DOScale(d->transform(), 1.0f, speedPointsAnimation)
            .SetEase(engine::Ease::OutBounce);
    }
}

void DotProgressbarManager::Reset() {
    currentDot = 0;
    // Right to left, each dot 0.1 s after the one to its right; hidden dots still take their turn.
    float delay = 0.0f;
    for (size_t k = dots.size(); k-- > 0; delay += 0.1f) {
        engine::SceneObject* d = dots[k].Get();
        if (!d || d->transform().localScale() == glm::vec3(0.0f)) continue;
        world().tweens().Kill(*d);
        engine::DOScale(d->transform(), 0.0f, 0.3f).SetEase(engine::Ease::Linear).SetDelay(delay);
    }
}

void DotProgressbarManager::ShowOneDotAfterReset() {
    if (dots.empty()) return;
    // With five dots, Reset starts shrinking dot 0 at 0.4 s and finishes at 0.7 s, so the 0.8 s
    // delay lets it vanish before it pops. Killing its tweens here would cancel that shrink.
    if (auto* d = dots[0].Get())
        engine::DOScale(d->transform(), 1.0f, speedPointsAnimation)
            .SetEase(engine::Ease::OutBounce)
            .SetDelay(0.8f);
}

void DotProgressbarManager::Hide() {
    // The trigger only starts the closing animation; the container is not deactivated here.
    if (auto* c = container.Get())
        if (auto* a = c->GetComponent<engine::Animator>()) a->SetTrigger("out");
    currentDot = 0;
    if (dots.empty()) return;
    if (auto* d = dots[0].Get()) {
        world().tweens().Kill(*d);
        d->transform().SetLocalScale(glm::vec3(1.0f));
        engine::DOScale(d->transform(), 0.0f, speedPointsAnimation)
            .SetEase(engine::Ease::OutBounce)
            .SetDelay(0.5f);
    }
}

}  // namespace KUI
