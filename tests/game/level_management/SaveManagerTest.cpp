// Stored level progress.
#include "game/level_management/SaveManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "tests/TempDir.h"

using Korvel::LevelManagement::SaveManager;

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Platform::Reset(); }
    void TearDown() override { engine::Platform::Reset(); }
    engine::World world;
};

TEST_F(SaveManagerTest, FreshInstallGivesTheDefault) {
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 0);
    // Made on first use, named after its type.
    EXPECT_NE(world.Find("SaveManager (Singleton)"), nullptr);
}

TEST_F(SaveManagerTest, SavedProgressSurvivesARestart) {
    hexway_test::TempDir dir;
    ASSERT_TRUE(engine::Platform::UseDataDir(dir.path()));
    SaveManager::Instance()->SaveLevelProgress(5);
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 5);
    engine::Platform::Flush();
    engine::Platform::Reset();
    ASSERT_TRUE(engine::Platform::UseDataDir(dir.path()));  // the app starts again
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 5);
    EXPECT_EQ(engine::Platform::Prefs().GetInt("level_progress", -1), 5);
}

// Damage reaches the progress through the stored file. Whether the store or the save manager
// catches it (the store holds each key to its declared range once the game's types are
// registered, which depends on what ran before in the process), the player gets one error naming
// the key and starts from the first level.
TEST_F(SaveManagerTest, DamagedProgressIsReportedAndIgnored) {
    for (long long bad : {-1LL, -2147483648LL, SaveManager::kMaxProgress + 1LL, 2147483647LL}) {
        hexway_test::TempDir dir;
        dir.Write("prefs.json", "{\"level_progress\": " + std::to_string(bad) + "}");
        engine::LogCapture log;
        engine::Platform::SetPrefs(std::make_unique<engine::Prefs>(dir.path() / "prefs.json"));
        EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 0) << bad;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << bad;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level_progress")) << bad;
    }
    engine::Platform::Prefs().SetInt("level_progress", SaveManager::kMaxProgress);
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), SaveManager::kMaxProgress);
}

}  // namespace
