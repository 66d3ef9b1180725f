/*
 * Keeps the coin total in memory and in the preferences, and drives the label that shows it. Awake
 * loads the stored value, and OnEnable ties the show, hide, add and remove actions to their
 * handlers. Each change clamps the total, restarts the text's pulse, rewrites the text and stores
 * the number under the key Awake reads.
 */
#include "game/ui_kit/CoinsManager.h"

#include <algorithm>
#include <limits>

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

void CoinsManager::OnEnable() {
    Listen(KUIActions::ShowCoinsLabelAction, &CoinsManager::Show);
    Listen(KUIActions::HideCoinsLabelAction, &CoinsManager::Hide);
    Listen(KUIActions::AddCoinsAction, &CoinsManager::AddCoins);
    Listen(KUIActions::RemoveCoinsAction, &CoinsManager::RemoveCoins);
}

void CoinsManager::Awake() {
    // Read at creation, not before the first frame: the lobby shows the label in the frame the
    // kit is built, and it must show the stored total from then on.
    coins = engine::Platform::Prefs().GetInt("coins", 0);
}

void CoinsManager::SetSettings(Coins::COLOR_CONTAINER colorContainer) {
    if (auto* img = containerImage.Get())
        if (auto* s = At(containerSprites, static_cast<int>(colorContainer), "CoinsManager",
                         "containerSprites"))
            img->sprite = *s;
}

void CoinsManager::WriteText() {
    if (auto* t = TM_coins.Get()) t->text = std::to_string(coins);
}

void CoinsManager::Show() {
    // Awake loads the number without touching the text, so the label is brought up to date before
    // it appears.
    WriteText();
    if (auto* b = container.Get()) b->gameObject().SetActive(true);
}

void CoinsManager::Hide() {
    if (auto* b = container.Get())
        if (auto* a = b->GetComponent<engine::Animator>()) a->SetTrigger("hide");
}

void CoinsManager::AddCoins(int n) {
    // SaturatingAdd guards the sum before the clamp limits it: 999,999,990 plus 25 ends at
    // kMaxCoins.
    coins = std::clamp(engine::Prefs::SaturatingAdd(coins, n), 0, kMaxCoins);
    AnimateTXT();
    WriteText();
    engine::Platform::Prefs().SetInt("coins", coins);
    PlaySound("coin+");
}

void CoinsManager::RemoveCoins(int n) {
    // Widened before the negation because the smallest int has no positive counterpart in int.
    // Removing 50 from 30 gives -20, which is kept as 0.
    coins =
        std::clamp(engine::Prefs::SaturatingAdd(coins, -static_cast<long long>(n)), 0, kMaxCoins);
    AnimateTXT();
    WriteText();
    engine::Platform::Prefs().SetInt("coins", coins);
    PlaySound("coin-");
}

void CoinsManager::AnimateTXT() {
    engine::Text* t = TM_coins.Get();
    if (!t) return;
    engine::Transform& tr = t->transform();
    // A pulse still running is dropped and the scale put back to one; otherwise quick changes
    // would start the next pulse from a half-swollen size.
    world().tweens().Kill(t->gameObject());
    tr.SetLocalScale(glm::vec3(1.0f));
    // Swells and settles twice in 0.4 s and ends at scale one.
    engine::DOScale(tr, glm::vec3(1.1f, 1.1f, 1.0f), 0.1f).SetLoops(4, engine::LoopType::Yoyo);
}

}  // namespace KUI
