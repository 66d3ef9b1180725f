// Stored level progress.
#include "game/level_management/SaveManager.h"

#include <gtest/gtest.h>

#include <memory>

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

TEST_F(SaveManagerTest, DamagedProgressIsReportedAndIgnored) {
    for (int bad : {-1, -2147483647 - 1, SaveManager::kMaxProgress + 1, 2147483647}) {
        engine::Platform::Prefs().SetInt("level_progress", bad);
        engine::LogCapture log;
        EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), 0) << bad;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level_progress")) << bad;
    }
    engine::Platform::Prefs().SetInt("level_progress", SaveManager::kMaxProgress);
    EXPECT_EQ(SaveManager::Instance()->LoadLevelProgress(0), SaveManager::kMaxProgress);
}

}  // namespace
