// The framework's sample game managers, the scene loader and the level label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/level_management/GameFlowEvents.h"
#include "game/level_management/GameManagerExamplePrefabs.h"
#include "game/level_management/GameManagerExampleScenes.h"
#include "game/level_management/LoadSavedLevel.h"
#include "game/level_management/SaveManager.h"
#include "game/level_management/UISetLevelIndex.h"
#include "tests/TempDir.h"

using namespace engine;
using namespace Korvel::LevelManagement;
using Korvel::Events::GameFlowEvents;

namespace {

// Runs the sample game managers, both loaders and the level label in small worlds and checks which
// events they raise, in what order and in which frame. The free functions below are hooked to the
// static game-flow and loader events in SetUp and reach the running test's own list through this
// pointer. Entries have the form "name@frame", so a test can compare names, timing or both.
// TearDown unhooks the same functions and clears the pointer before the list is destroyed.
std::vector<std::string>* g_events = nullptr;
void Note(const std::string& s) {
    // With no list set, an event raised outside a test's SetUp to TearDown span is dropped.
    // Reading the frame count needs a current world.
    if (g_events)
        g_events->push_back(s + "@" + std::to_string(World::Current()->time().frameCount));
}
void OnStart() {
    Note("start");
}
void OnRetry() {
    Note("retry");
}
void OnWin() {
    Note("win");
}
void OnPre() {
    Note("pre");
}
void OnLoaded() {
    Note("loaded");
}

class SampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored progress and loaded content are process-wide, so both are reset first. The
        // content root then points at the test's temporary directory, where MakePrefabLoader
        // writes its levels.
        Platform::Reset();
        Resources::Clear();
        Resources::SetContentRoot(content.path());
        g_events = &events;
        GameFlowEvents::OnGameplayStart.Add(&OnStart);
        GameFlowEvents::OnLevelRetry.Add(&OnRetry);
        GameFlowEvents::OnLevelWin.Add(&OnWin);
        LevelLoadManager::OnPreLevelLoad.Add(&OnPre);
        LevelLoadManager::OnLevelLoaded.Add(&OnLoaded);
    }
    void TearDown() override {
        // The events are static and outlive the fixture, so a handler left here would still be
        // hooked when the next test runs.
        GameFlowEvents::OnGameplayStart.Remove(&OnStart);
        GameFlowEvents::OnLevelRetry.Remove(&OnRetry);
        GameFlowEvents::OnLevelWin.Remove(&OnWin);
        LevelLoadManager::OnPreLevelLoad.Remove(&OnPre);
        LevelLoadManager::OnLevelLoaded.Remove(&OnLoaded);
        g_events = nullptr;
        Resources::Clear();
        Platform::Reset();
    }
    // Writes one small level file per index and lists its path without the extension. With 2
    // levels the set holds levels/s0 and levels/s1, backed by s0.json, named L0, and s1.json,
    // named L1.
    std::shared_ptr<PrefabLevelManager> MakePrefabLoader(int levels) {
        auto loader = std::make_shared<PrefabLevelManager>();
        loader->levelSet = std::make_shared<LevelSetPrefab>();
        for (int i = 0; i < levels; ++i) {
            const std::string path = "levels/s" + std::to_string(i);
            content.Write(path + ".json", "{\"name\": \"L" + std::to_string(i) + "\"}");
            loader->levelSet->levelPrefabs.push_back(path);
        }
        return loader;
    }
    hexway_test::TempDir content;
    std::vector<std::string> events;
};

TEST_F(SampleTest, PrefabSampleStartsTheFirstLevelAndAnnouncesItAtTheEndOfTheFrame) {
    World world;
    world.CreateObject("LevelManager").AddComponent<LevelManager>();
    auto loader = MakePrefabLoader(2);
    loader->currLevelIndex = 1;  // whatever is stored or left over, the sample starts at 0
    auto& sample = world.CreateObject("Sample").AddComponent<GameManagerExamplePrefabs>();
    // The loader can be assigned after AddComponent because Start, which uses it, waits for the
    // first stepped frame.
    sample.levelLoadManager = loader;
    world.StepFrames(4, 0.02f);
    EXPECT_EQ(loader->currLevelIndex, 0);
    // Start runs in frame 1: the request frame; loaded two frames later; announced in that frame.
    EXPECT_EQ(events, (std::vector<std::string>{"pre@1", "loaded@3", "start@3"}));

    events.clear();
    sample.RetryLevel();  // the retry is announced before the reload is requested
    // Stops here if an event is missing, since the next lines index the list. They compare only
    // the name before the "@", leaving the frame open.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 5), "retry");
    EXPECT_EQ(events[1].substr(0, 3), "pre");

    sample.LevelCompleted();
    EXPECT_EQ(events.back().substr(0, 3), "win");
}

TEST_F(SampleTest, SamplesSaveTheNextIndexWhenSentToTheBackground) {
    World world;
    auto prefabLoader = MakePrefabLoader(3);
    // Index 2 is the last of three levels, yet 3 is stored: the saved number is the current index
    // plus one and is not wrapped to the size of the set.
    prefabLoader->currLevelIndex = 2;
    auto& a = world.CreateObject("A").AddComponent<GameManagerExamplePrefabs>();
    a.levelLoadManager = prefabLoader;
    world.SendApplicationPause(true);
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 3);
    world.SendApplicationPause(false);  // coming back saves nothing
    // A save on resume would now store 7, so finding 3 again shows that nothing was written.
    prefabLoader->currLevelIndex = 6;
    world.SendApplicationPause(false);
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 3);

    auto sceneLoader = std::make_shared<SceneLevelManager>();
    sceneLoader->currLevelIndex = 4;
    auto& b = world.CreateObject("B").AddComponent<GameManagerExampleScenes>();
    b.levelLoadManager = sceneLoader;
    // Both samples write the same stored number. With its loader still set, A would have 7 to save
    // against B's 5; without one it must leave the value to B.
    a.levelLoadManager = nullptr;
    world.SendApplicationPause(true);
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 5);
}

TEST_F(SampleTest, SceneSampleLoadsTheStoredLevelAndAnnouncesWithinTheLoad) {
    World world;
    std::vector<std::string> built;
    // Stands in for real scene files: it records each requested name, adds one object and returns
    // true to report success.
    world.SetSceneBuilder([&](World& w, const std::string& name) {
        built.push_back(name);
        w.CreateObject("In " + name);
        return true;
    });
    auto loader = std::make_shared<SceneLevelManager>();
    loader->levelSet = std::make_shared<LevelSetScene>();
    loader->levelSet->levelScenes = {{"", "Alpha"}, {"", "Beta"}};
    // Must be stored before the starter wakes and reads it. The set has two scenes, so 3 wraps to
    // 3 % 2 = 1, Beta, while currLevelIndex keeps the unwrapped 3.
    SaveManager::Instance()->SaveLevelProgress(3);
    // Kept across the load, as a sample in a bootstrap scene would be.
    SceneObject& sample = world.CreateObject("Sample");
    world.DontDestroyOnLoad(sample);
    sample.AddComponent<GameManagerExampleScenes>().levelLoadManager = loader;
    // Being a template, it does not wake when the component is added, which leaves time to set
    // levelManager before Instantiate.
    SceneObject& starter = world.CreateTemplate("Starter");
    starter.AddComponent<LoadSavedLevel>().levelManager = loader;
    world.Instantiate(starter);  // Awake requests the stored level, 3 -> scene 1
    world.StepFrames(3, 0.02f);
    EXPECT_EQ(built, std::vector<std::string>{"Beta"});
    EXPECT_EQ(loader->currLevelIndex, 3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].substr(0, 6), "loaded");
    EXPECT_EQ(events[2].substr(0, 5), "start");
    // Cutting 6 characters from "loaded@N" and 5 from "start@N" leaves "@N" in both, so this
    // compares the frames.
    EXPECT_EQ(events[1].substr(6), events[2].substr(5));  // the same frame

    LogCapture log;
    loader->RequestLoadLevel(-1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level index out of range"));
    loader->levelSet->levelScenes.clear();
    loader->RequestLoadLevel(0);
    loader->LoadNextLevel();
    // One error for index -1, and one for each of the two loads asked of an emptied set.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST_F(SampleTest, LevelLabelShowsTheOneBasedNumber) {
    World world;
    auto loader = MakePrefabLoader(1);
    Assets::Add(loader);  // the first loaded loader, for a label left without one
    SceneObject& label = world.CreateTemplate("Label");
    label.AddComponent<Text>();
    label.AddComponent<UISetLevelIndex>();
    SceneObject& a = world.Instantiate(label);
    EXPECT_EQ(a.GetComponent<Text>()->text, "Level 1");
    loader->currLevelIndex = 8;
    // No frame is stepped here, so the new text can only come from switching the label off and on:
    // index 8 shows as 9.
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(a.GetComponent<Text>()->text, "Level 9");
    // The asset registry is shared by the whole process, so the loader is taken out again before
    // the test ends.
    Assets::Remove(loader.get());
}

}  // namespace
