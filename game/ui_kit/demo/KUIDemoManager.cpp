/*
 * Wires a panel of buttons to the UI kit's facade so that each feature can be tried by hand. Awake
 * keeps a single panel alive across scene loads, and Start attaches the click handlers. Each
 * handler fetches the facade at the moment of the click, so none holds on to it. The progress bar
 * and level label also have secondary buttons, which appear with the feature and go away when it
 * is hidden.
 */
#include "game/ui_kit/demo/KUIDemoManager.h"

#include <functional>
#include <initializer_list>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIPrefabManager.h"

namespace KUIDemo {

engine::Ref<KUIDemoManager> KUIDemoManager::instance;

namespace {
void SetButtons(std::initializer_list<engine::Ref<engine::Button>> buttons, bool on) {
    for (const auto& b : buttons)
        if (auto* button = b.Get()) button->gameObject().SetActive(on);
}

// Runs `fn` on the live facade; the demo panel is useless without one.
void WithKit(const std::function<void(KUIPrefabManager&)>& fn) {
    if (KUIPrefabManager* kit = KUIPrefabManager::Instance()) fn(*kit);
}

// An unassigned button is skipped, so a panel may leave some out.
void OnClick(const engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (auto* button = b.Get()) button->onClick.AddListener(std::move(fn));
}
}  // namespace

void KUIDemoManager::Awake() {
    // The first panel wins: a later one, such as a copy from a reloaded scene, destroys its own
    // object and never becomes the instance.
    if (instance) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
}

void KUIDemoManager::Start() {
    world().targetFrameRate = 60;
    world().vSyncCount = 0;
    SetButtons({BT_PB_add, BT_PB_reset, BT_PB_hide, BT_Lev_hide, BT_Lev_reset, BT_Lev_add}, false);

    // The handlers hold handles, not this panel: a button may outlive a panel destroyed as a copy.
    const auto pbAdd = BT_PB_add, pbReset = BT_PB_reset, pbHide = BT_PB_hide;
    const auto levHide = BT_Lev_hide, levReset = BT_Lev_reset, levAdd = BT_Lev_add;

    OnClick(BT_TUTORIAL, [] { WithKit([](KUIPrefabManager& k) { k.ShowTutorial(); }); });
    OnClick(BT_LVC, [] {
        WithKit([](KUIPrefabManager& k) { k.ShowLevelCompleted(engine::Random::Range(0, 4)); });
    });
    OnClick(BT_GO, [] { WithKit([](KUIPrefabManager& k) { k.ShowGameLost(); }); });
    // The [=] copies just the local handles named in the body. Naming a BT_ member there instead
    // would capture this and tie the handler to the panel's lifetime.
    OnClick(BT_PB_show, [=] {
        // With a target of 25 and 5 points per click on the add button, five clicks fill the bar.
        WithKit([](KUIPrefabManager& k) { k.ShowProgressBar(25); });
        // Without a listener no bar would react, so its secondary buttons stay hidden.
        if (KUIActions::ShowProgressBarAction.HasSubscribers())
            SetButtons({pbAdd, pbReset, pbHide}, true);
    });
    OnClick(BT_PB_hide, [=] {
        WithKit([](KUIPrefabManager& k) { k.HideProgressBar(); });
        if (KUIActions::HideProgressBarAction.HasSubscribers())
            SetButtons({pbAdd, pbReset, pbHide}, false);
    });
    // Reset leaves the secondary buttons visible, as the bar itself stays on screen.
    OnClick(BT_PB_reset, [] { WithKit([](KUIPrefabManager& k) { k.ResetProgressBar(); }); });
    OnClick(BT_PB_add, [] { WithKit([](KUIPrefabManager& k) { k.AddPoints(5); }); });
    OnClick(BT_Lev_show, [=] {
        WithKit([](KUIPrefabManager& k) { k.ShowLevelLabel(); });
        if (KUIActions::ShowLevelLabelAction.HasSubscribers())
            SetButtons({levHide, levReset, levAdd}, true);
    });
    OnClick(BT_Lev_hide, [=] {
        WithKit([](KUIPrefabManager& k) { k.HideLevelLabel(); });
        // The same test as for showing: the three buttons are only put away when something handles
        // the hide.
        if (KUIActions::HideLevelLabelAction.HasSubscribers())
            SetButtons({levHide, levReset, levAdd}, false);
    });
    OnClick(BT_Lev_reset, [] { WithKit([](KUIPrefabManager& k) { k.ResetLevelLabel(); }); });
    OnClick(BT_Lev_add, [] {
        WithKit([](KUIPrefabManager& k) {
            k.AddUpgradeLevelLabel();
            k.ShowLevelLabel();  // so the label shows the new number at once
        });
    });
    OnClick(BT_gratification,
            [] { WithKit([](KUIPrefabManager& k) { k.ShowCicledCratification(); }); });
    OnClick(BT_completed,
            [] { WithKit([](KUIPrefabManager& k) { k.ShowCompletedGratification(); }); });
}

}  // namespace KUIDemo
