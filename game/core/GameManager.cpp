#include "game/core/GameManager.h"

#include <algorithm>
#include <string>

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
#include "game/level_management/LevelLoadManager.h"
#include "game/level_management/SaveManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIPrefabManager.h"
#include "game/world/CourseLayers.h"
#include "game/world/FinalPlatform.h"
#include "game/world/PoolManager.h"
#include "game/world/Spawner.h"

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

const CharacterController* GameManager::Leader() const {
    return positionsArray.empty() ? nullptr : positionsArray.front().Get();
}

int GameManager::TakePodiumPlace(CharacterController& runner) {
    // Between levels the player's runner still stands where the last race left it when the next
    // level's finish volume appears: only a race that is on can be finished.
    if (status != Status::Playing || podium.size() >= kPodiumPlaces) return 0;
    UpdatePodium(runner);
    return static_cast<int>(podium.size());
}

void GameManager::Awake() {
    // Tiles only need to meet runners: their trigger volumes never have to report the water,
    // the islands, the bridges or each other. Hundreds of bridge tiles appear at once when a level
    // is set up, and these pairs were most of that frame's physics.
    for (int other : {CourseLayers::kHexagon, CourseLayers::kBridge, CourseLayers::kPlatform,
                      CourseLayers::kPlane})
        engine::Physics::IgnoreLayerCollision(CourseLayers::kHexagon, other, true);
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
    Listen(KUIActions::HideLevelCompleteAction, &GameManager::SetLevelLoadingStatus);
    Listen(KUIActions::HideLevelLostAction, &GameManager::SetLevelLoadingStatus);
    Listen(KUIActions::RestartLevelAction, &GameManager::RestartLevel);
    Listen(Korvel::LevelManagement::LevelLoadManager::OnLevelLoadFailed,
           &GameManager::LevelLoadFailed);
    Listen(LevelManager::Instance()->LevelSetupEvt, [this] { LevelSetup(); });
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
            // A level still loading (or one that failed to) is never raced: a tap that comes
            // first starts the countdown once the level is set up.
            if (engine::Input::GetMouseButtonDown(0)) tapPending_ = true;
            if (levelReady_ && tapPending_) {
                tapPending_ = false;
                countdown_ = StartRoutine(StartingCountDown());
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
    } else if (podium.size() == kPodiumPlaces) {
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
    levelReady_ = false;
    tapPending_ = false;
    w.tweens().KillAll();
    PoolManager& pool = *PoolManager::Instance();
    pool.destroy(placedHexagons);
    placedHexagons.clear();
    pool.destroy(bridgeHexagons);
    bridgeHexagons.clear();
    // The piles left on the islands go back too, rather than die with the level and leave the
    // pool to make new ones for the next.
    for (Spawner* s : w.FindObjectsOfType<Spawner>()) s->Clean();
    for (EnemyController* e : w.FindObjectsOfType<EnemyController>()) {
        e->StopAI();
        w.tweens().Kill(e->transform().gameObject());
        pool.destroy(e->gameObject());
    }
    // The player's runner stays in the scene: a finish, a fall or a held body of the level just
    // played must not reach into the next one (opponents reset when the pool hands them out).
    if (PlayerController* player = PlayerController::Instance.Get()) player->ResetRaceState();
    positionsArray.clear();
    finalPlatform = nullptr;
    CameraManager& cams = *CameraManager::Instance();
    cams.CameraSwitch(Type::Game, Type::Start);
    cams.CameraSwitch(Type::Final, Type::Start);
    // Before the request: a loader with no levels at all fails within it, and that stops the
    // cycle for good.
    status = Status::StartingLevel;
    LevelManager::Instance()->LoadLevel(SaveManager::Instance()->LoadLevelProgress(0));
}

void GameManager::SetLevelLoadingStatus() {
    Invoke(&GameManager::SetStatusToLoadingLevel, delayLevelLoading);
}

void GameManager::SetStatusToLoadingLevel() {
    status = Status::LevelLoading;
}

void GameManager::LevelSetup() {
    // Runners that touched the new level's finish volume before the set-up (the player stands
    // where the last race left it until the set-up moves it) have not finished this level.
    podium.clear();
    finalPlatform = nullptr;
    if (Level* level = world().FindObjectOfType<Level>())
        level->Init();
    else
        engine::Log::Error("GameManager: the loaded level has no Level component");
    // The set-up's last step names the finish; without it the level was not set up (logged).
    if (!finalPlatform) {
        LevelLoadFailed(LevelManager::Instance()->CurrentTemplate());
        return;
    }
    failedInARow_ = 0;
    levelReady_ = true;
}

void GameManager::RestartLevel() {
    // Once the race is decided the result popup leads on; a level still loading is already
    // being started afresh.
    if (status != Status::WaitingForTap && status != Status::CountDown && status != Status::Playing)
        return;
    // Every analytics start has one end: the attempt given up counts as failed.
    if (status == Status::Playing) GALevelFail();
    if (status == Status::CountDown) {
        StopRoutine(countdown_);
        CanvasManager::Instance()->HideCountDownCanvas(false);
    }
    countdown_ = {};
    CanvasManager::Instance()->HidePlayerPosition();
    // The stored progress is the level being played until it is won, so the clearing loads it.
    status = Status::LevelLoading;
}

void GameManager::LevelLoadFailed(int templateIndex) {
    levelReady_ = false;
    LevelManager& levels = *LevelManager::Instance();
    const int count = levels.LevelCount();
    ++failedInARow_;
    if (templateIndex < 0 || count <= 0 || failedInARow_ >= count) {
        engine::Log::Error("GameManager: no level of the level set can be built; nothing to play");
        nothingToPlay_ = true;
        status = Status::Undefined;
        return;
    }
    if (std::find(reportedBroken_.begin(), reportedBroken_.end(), templateIndex) ==
        reportedBroken_.end()) {
        reportedBroken_.push_back(templateIndex);
        engine::Log::Error("GameManager: level " + std::to_string(levels.Current() + 1) +
                           " (template " + std::to_string(templateIndex) +
                           ") cannot be built; it is skipped");
    }
    // On to the next level; the stored progress stays where it is until a race is won.
    levels.LoadLevel(levels.Current() + 1);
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
