/*
 * Announces the UI kit to the engine in one call: the valid ranges of two stored counters, then
 * two asset types, then the component types. The strings are the keys under which these are known,
 * so renaming one also means changing whatever refers to it by that string.
 */
#include "game/ui_kit/UiKitTypes.h"

#include "engine/TypeInfo.h"
#include "engine/content/AssetTypes.h"
#include "engine/platform/Prefs.h"
#include "game/ui_kit/CoinsManager.h"
#include "game/ui_kit/DisableAfterAnimation.h"
#include "game/ui_kit/DotProgressbarManager.h"
#include "game/ui_kit/GratificationsManger.h"
#include "game/ui_kit/KUILevelManager.h"
#include "game/ui_kit/KUIPrefabManager.h"
#include "game/ui_kit/KUIScoreManager.h"
#include "game/ui_kit/KUISettings.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/LevelLostManager.h"
#include "game/ui_kit/PauseManager.h"
#include "game/ui_kit/ProgressbarManager.h"
#include "game/ui_kit/TutorialManager.h"
#include "game/ui_kit/demo/KUIDemoManager.h"

void RegisterUiKitTypes() {
    // What the kit keeps in the preferences: two counters with ranges. The two switches
    // ("vibrationIsON", "KUIisSoundON") take any integer, 1 being on and anything else off.
    engine::Prefs::DeclareRange("KUILevel", 1, KUI::KUILevelManager::kMaxLevel);
    // Zero coins is a valid amount, whereas the level above starts at 1. The upper limit comes
    // from the class's constant, so the two cannot drift apart.
    engine::Prefs::DeclareRange("coins", 0, KUI::CoinsManager::kMaxCoins);
    // AnimatorController and AnimationClip, which the kit's templates use, come from
    // engine::RegisterEngineTypes().
    engine::RegisterAsset<KUISettings>("KUISettings");
    // The type of the sprite sets held in PauseManager::resourcesList.
    engine::RegisterAsset<KUI::KUIPauseResources>("KUIPauseResources");

    // The keys carry no namespace, so a class of the same short name in another namespace would
    // need a different key.
    engine::RegisterComponent<KUIPrefabManager>("KUIPrefabManager");
    engine::RegisterComponent<DisableAfterAnimation>("DisableAfterAnimation");
    engine::RegisterComponent<KUI::LevelCompleteManager>("LevelCompleteManager");
    engine::RegisterComponent<KUI::LevelLostManager>("LevelLostManager");
    engine::RegisterComponent<KUI::PauseManager>("PauseManager");
    engine::RegisterComponent<KUI::ProgressbarManager>("ProgressbarManager");
    engine::RegisterComponent<KUI::DotProgressbarManager>("DotProgressbarManager");
    engine::RegisterComponent<KUI::CoinsManager>("CoinsManager");
    engine::RegisterComponent<KUI::KUILevelManager>("KUILevelManager");
    engine::RegisterComponent<KUI::KUIScoreManager>("KUIScoreManager");
    // The key repeats the class's own spelling; content has to use exactly this form.
    engine::RegisterComponent<KUI::GratificationsManger>("GratificationsManger");
    engine::RegisterComponent<KUI::TutorialManager>("TutorialManager");
    engine::RegisterComponent<KUIDemo::KUIDemoManager>("KUIDemoManager");
}
