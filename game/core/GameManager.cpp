#include "game/core/GameManager.h"

#include <string>

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "game/characters/CharacterController.h"
#include "game/characters/EnemyController.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerController.h"
#include "game/core/CameraManager.h"
#include "game/core/CanvasManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/RaceRanking.h"
#include "game/core/Settings.h"
#include "game/level_management/SaveManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIPrefabManager.h"
#include "game/world/FinalPlatform.h"
#include "game/world/PoolManager.h"

using Korvel::LevelManagement::SaveManager;
using Type = CameraManager::CameraType;

namespace {
// Names the opponents take when "gamertags" is missing or holds no name, so that a draw from
// Names never meets an empty list.
const char* const kFallbackNames[] = {"Runner", "Racer", "Dasher"};
}  // namespace

void GameManager::UpdatePodium(CharacterController& character) {
    podium.emplace_back(&character);
}

void GameManager::Awake() {
    // Tiles only need to meet runners: their trigger volumes never have to report the water,
    // the islands, the bridges or each other. Hundreds of bridge tiles appear at once when a level
    // is set up, and these pairs were most of that frame's physics.
    const int hexagon = engine::Layers::NameToLayer("Hexagon");
    for (const char* other : {"Hexagon", "Bridge", "Platform", "Plane"})
        engine::Physics::IgnoreLayerCollision(hexagon, engine::Layers::NameToLayer(other), true);
    podium.clear();
    std::optional<std::string> text = engine::Resources::LoadText("gamertags");
    if (text) Names = game::SplitNames(*text);
    if (Names.empty()) {
        engine::Log::Error(text ? "gamertags: no line ended by a line feed; using default names"
                                : "gamertags: missing; using default names");
        Names.assign(std::begin(kFallbackNames), std::end(kFallbackNames));
    }
}

void GameManager::OnEnable() {
    KUIActions::HideLevelCompleteAction.Add(this, &GameManager::SetLevelLoadingStatus);
    KUIActions::HideLevelLostAction.Add(this, &GameManager::SetLevelLoadingStatus);
    // The listener is taken off the very manager it was added to, even if a lookup would now
    // find another.
    LevelManager* levels = LevelManager::Instance();
    levelSetupOwner_ = levels;
    levelSetupListener_ = levels->LevelSetupEvt.AddListener([this] { LevelSetup(); });
}

void GameManager::OnDisable() {
    KUIActions::HideLevelCompleteAction.Remove(this, &GameManager::SetLevelLoadingStatus);
    KUIActions::HideLevelLostAction.Remove(this, &GameManager::SetLevelLoadingStatus);
    if (LevelManager* levels = levelSetupOwner_.Get())
        levels->LevelSetupEvt.RemoveListener(levelSetupListener_);
    levelSetupOwner_ = nullptr;
    levelSetupListener_ = 0;
}

void GameManager::Start() {
    status = Status::LevelLoading;
}

void GameManager::Update() {
    switch (status) {
        case Status::Undefined:
        case Status::CountDown:
        case Status::EndLevel:
            break;
        case Status::StartingLevel:
            status = Status::WaitingForTap;
            if (KUIPrefabManager* kit = KUIPrefabManager::Instance()) kit->ShowTutorial();
            break;
        case Status::WaitingForTap:
            if (engine::Input::GetMouseButtonDown(0)) {
                StartRoutine(StartingCountDown());
                CameraManager::Instance()->CameraSwitch(Type::Start, Type::Game);
                status = Status::CountDown;
            }
            break;
        case Status::Playing:
            Ranking();
            ResultChecks();
            break;
        case Status::LevelLoading:
            ClearLevel();
            break;
    }
}

engine::Routine GameManager::StartingCountDown() {
    int counter = 3;
    CanvasManager& canvas = *CanvasManager::Instance();
    while (counter > 0) {
        canvas.UpdateCountdownNumber(counter);
        co_await engine::WaitSeconds(1.0f);
        --counter;
    }
    canvas.HideCountDownCanvas(true);
    InputManager::Instance()->SetInhibit(false);
    if (PlayerController* player = PlayerController::Instance.Get()) player->SetControllable(true);
    for (EnemyController* e : world().FindObjectsOfType<EnemyController>()) e->StartAI();
    GALevelStart();
    status = Status::Playing;
}

void GameManager::Ranking() {
    Sort(positionsArray);
    PlayerController* player = PlayerController::Instance.Get();
    for (size_t i = 0; i < positionsArray.size(); ++i)
        if (player && positionsArray[i].Get() == player)
            CanvasManager::Instance()->SetPlayerPosition(static_cast<int>(i) + 1);
}

std::vector<engine::Ref<CharacterController>>& GameManager::Sort(
    std::vector<engine::Ref<CharacterController>>& inputArray) {
    FinalPlatform* finish = finalPlatform.Get();
    if (!finish) return inputArray;
    game::SortByDistance(inputArray, finish->transform().position(),
                         [](const engine::Ref<CharacterController>& c) {
                             CharacterController* r = c.Get();
                             // A runner gone from the scene sorts last without a swap storm.
                             return r ? r->transform().position() : glm::vec3(1e18f);
                         });
    return inputArray;
}

void GameManager::ResultChecks() {
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    const int level = LevelManager::Instance()->Current();
    if (player->Finish()) {
        CameraManager::Instance()->CameraSwitch(Type::Game, Type::Final);
        SaveManager::Instance()->SaveLevelProgress(level + 1);
        if (KUIPrefabManager* kit = KUIPrefabManager::Instance()) kit->AddUpgradeLevelLabel();
        GALevelComplete();
        Invoke(&GameManager::ShowLevelComplete,
               static_cast<float>(settings ? settings->LevelCompleteKUIDelay : 2));
        engine::Platform::Attribution().TrackEvent("af_level_achieved",
                                                   {{"af_level", std::to_string(level + 1)}});
        InputManager::Instance()->SetInhibit(true);
        if (FinalPlatform* finish = finalPlatform.Get()) {
            finish->SetLightsOn(true);
            finish->StartRoutine(finish->ConfettiRoutine());
        }
        CanvasManager::Instance()->HidePlayerPosition();
        status = Status::EndLevel;
    } else if (podium.size() == 3) {
        // Against the constant 3, not the roster size: the finish admits three runners.
        Invoke(&GameManager::ShowLevelLost,
               static_cast<float>(settings ? settings->LevelLostKUIDelay : 1));
        GALevelFail();
        InputManager::Instance()->SetInhibit(true);
        player->CleanHexagons();
        if (engine::Animator* a = player->_animator.Get()) {
            a->SetTrigger("frustration" + std::to_string(engine::Random::Range(1, 4)));
            a->SetBool("bringing", false);
        }
        status = Status::EndLevel;
    }
}

void GameManager::ClearLevel() {
    engine::World& w = world();
    podium.clear();
    const size_t placed = placedHexagons.size();
    w.tweens().KillAll();
    PoolManager& pool = *PoolManager::Instance();
    for (size_t i = 0; i < placed && i < placedHexagons.size(); ++i)
        if (engine::SceneObject* o = placedHexagons[i].Get()) pool.destroy(*o);
    placedHexagons.clear();
    const size_t bridges = bridgeHexagons.size();
    for (size_t i = 0; i < bridges; ++i)
        if (engine::SceneObject* o = bridgeHexagons[i].Get()) pool.destroy(*o);
    bridgeHexagons.clear();
    for (EnemyController* e : w.FindObjectsOfType<EnemyController>()) {
        e->StopAI();
        w.tweens().Kill(e->transform().gameObject());
        pool.destroy(e->gameObject());
    }
    LevelManager::Instance()->LoadLevel(SaveManager::Instance()->LoadLevelProgress(0));
    CameraManager& cams = *CameraManager::Instance();
    cams.CameraSwitch(Type::Game, Type::Start);
    cams.CameraSwitch(Type::Final, Type::Start);
    status = Status::StartingLevel;
}

void GameManager::SetLevelLoadingStatus() {
    Invoke(&GameManager::SetStatusToLoadingLevel, delayLevelLoading);
}

void GameManager::SetStatusToLoadingLevel() {
    status = Status::LevelLoading;
}

void GameManager::LevelSetup() {
    if (Level* level = world().FindObjectOfType<Level>())
        level->Init();
    else
        engine::Log::Error("GameManager: the loaded level has no Level component");
}

void GameManager::ShowLevelComplete() {
    if (KUIPrefabManager* kit = KUIPrefabManager::Instance()) kit->ShowLevelCompleted(0);
}

void GameManager::ShowLevelLost() {
    if (KUIPrefabManager* kit = KUIPrefabManager::Instance()) kit->ShowGameLost();
}

std::string GameManager::ProgressionName() const {
    return "Level_" + std::to_string(LevelManager::Instance()->Current() + 1);
}

void GameManager::GALevelStart() {
    engine::Platform::Analytics().ProgressionEvent(engine::ProgressionStatus::Start,
                                                   ProgressionName());
}
void GameManager::GALevelComplete() {
    engine::Platform::Analytics().ProgressionEvent(engine::ProgressionStatus::Complete,
                                                   ProgressionName());
}
void GameManager::GALevelFail() {
    engine::Platform::Analytics().ProgressionEvent(engine::ProgressionStatus::Fail,
                                                   ProgressionName());
}
