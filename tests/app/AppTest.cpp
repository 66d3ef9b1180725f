// The run's first picture, drawn offscreen as in a window: the frames in which the game still
// builds its first level are not drawn, so the first picture shown is the level with its course,
// unless the run ends before the level is built (its last frame is always shown, for the
// screenshot).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TempDir.h"
#include "tests/app/HexwayProcess.h"

namespace {

namespace fs = std::filesystem;

// The frame number of the debug line that starts with `line`, 0 when there is none.
int FrameOf(const std::string& output, const std::string& line) {
    const size_t at = output.find(line);
    if (at == std::string::npos) return 0;
    const std::string marker = " in frame ";
    const size_t frame = output.find(marker, at);
    if (frame == std::string::npos || frame > output.find('\n', at)) return 0;
    return std::stoi(output.substr(frame + marker.size()));
}

struct FirstPictureCase {
    int frames;  // the run's length
    bool levelShown;
};

class FirstPictureTest : public ::testing::TestWithParam<FirstPictureCase> {};

TEST_P(FirstPictureTest, IsTheBuiltLevelUnlessTheRunEndsFirst) {
    const FirstPictureCase c = GetParam();
    hexway_test::TempDir dir;
    const fs::path picture = dir.path() / "first.png";
    const hexway_test::ProcessResult r = hexway_test::RunHexway(
        "--headless --seed 1 --fixed-dt 0.016666 --log-level debug --frames " +
        std::to_string(c.frames) + " --data-dir " + (dir.path() / "data").string() +
        " --screenshot " + picture.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(picture)) << r.output;
    EXPECT_EQ(hexway_test::CountOf(r.output, "first frame presented"), 1) << r.output;
    const int first = FrameOf(r.output, "first frame presented");
    const int level = FrameOf(r.output, "first level shown");
    if (c.levelShown) {
        // The level takes more than one frame to build, and none of those frames was shown.
        EXPECT_GT(level, 1) << r.output;
        EXPECT_EQ(first, level) << r.output;
    } else {
        EXPECT_EQ(first, c.frames) << r.output;
        EXPECT_EQ(level, 0) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(RunLengths, FirstPictureTest,
                         ::testing::Values(FirstPictureCase{1, false}, FirstPictureCase{2, false},
                                           FirstPictureCase{8, true}),
                         [](const ::testing::TestParamInfo<FirstPictureCase>& info) {
                             return std::to_string(info.param.frames) + "Frames";
                         });

}  // namespace
