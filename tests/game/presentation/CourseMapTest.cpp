// The top-down map of a running level.
#include "game/presentation/CourseMap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"
#include "tests/TempDir.h"
#include "tests/game/core/RaceLoop.h"

namespace {

// Runs a level into the race, records the runners' trails for a second and writes the map, judging
// the picture by its file size alone. An empty world must instead give a logged error and no file.
TEST(CourseMapTest, DrawsTheLoadedLevelWithTrails) {
    racetest::RaceLoop r({"levels/level_01"});
    auto& trails = r.world.CreateObject("Trails").AddComponent<game::RunnerTrails>();
    r.ToRace();
    // Let the runners move a little.
    r.Seconds(1.0f);
    // Stops here on an empty list, since the first trail is indexed below.
    ASSERT_FALSE(trails.Trails().empty());
    EXPECT_EQ(trails.Trails().size(), 4u);
    EXPECT_GE(trails.Trails()[0].points.size(), 5u);
    hexway_test::TempDir dir;
    const std::string file = (dir.path() / "map.png").string();
    ASSERT_TRUE(game::WriteCourseMap(r.world, file, &trails));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
}

TEST(CourseMapTest, NothingLoadedIsAnErrorNotAPicture) {
    engine::World w;
    hexway_test::TempDir dir;
    engine::LogCapture log;
    EXPECT_FALSE(game::WriteCourseMap(w, (dir.path() / "m.png").string(), nullptr));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no level is loaded"));
    // The refusal has to come before the file is created, so not even an empty picture is left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "m.png"));
}

}  // namespace
