// Exact replays: a recorded run plays back headless to the same result lines and the same final
// runner positions; a recording that no longer matches says how. The recordings under
// tests/app/replays are renewed on purpose with scripts/record-replays when a change is meant to
// alter how those races end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/TempDir.h"
#include "tests/app/HexwayProcess.h"

namespace {

namespace fs = std::filesystem;
using hexway_test::CountOf;
using hexway_test::RunHexway;

const fs::path kReplays = fs::path(HEXWAY_SOURCE_DIR) / "tests/app/replays";

TEST(ReplayTest, RecordedRacesEndAsRecorded) {
    int replays = 0;
    for (const auto& e : fs::directory_iterator(kReplays)) {
        if (e.path().extension() != ".rec") continue;
        ++replays;
        const auto r = RunHexway("--headless --replay " + e.path().string());
        EXPECT_EQ(r.status, 0) << e.path() << " no longer ends as recorded; if the change is meant "
                               << "to alter it, renew it with scripts/record-replays\n"
                               << r.output;
        EXPECT_NE(r.output.find("runner positions as recorded"), std::string::npos) << r.output;
    }
    EXPECT_GE(replays, 2);
}

TEST(ReplayTest, ANewRecordingReplaysAndAChangedOneIsCaught) {
    hexway_test::TempDir dir;
    const std::string rec = (dir.path() / "run.rec").string();
    const auto recorded =
        RunHexway("--headless --autoplay --levels 1 --seed 5 --fixed-dt 0.02 --data-dir " +
                  (dir.path() / "data").string() + " --record " + rec);
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const auto replayed = RunHexway("--headless --replay " + rec);
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay: 1 results and 4 runner positions as recorded"),
              std::string::npos)
        << replayed.output;
    // The same level line is printed by both runs.
    const std::string line = recorded.output.substr(recorded.output.find("level 1 "), 20);
    EXPECT_NE(replayed.output.find(line), std::string::npos) << replayed.output;

    // Every joystick move held at one point: the player goes elsewhere and the replay says so.
    std::ifstream in(rec);
    std::string text, l;
    while (std::getline(in, l)) {
        if (l.rfind("move ", 0) == 0) l = l.substr(0, l.find(' ', 5)) + " 0x1p+9 0x1p+10";
        text += l + "\n";
    }
    dir.Write("changed.rec", text);
    const auto changed = RunHexway("--headless --replay " + (dir.path() / "changed.rec").string());
    EXPECT_EQ(changed.status, 1) << changed.output;
    EXPECT_GE(CountOf(changed.output, "error: replay: "), 1) << changed.output;
    EXPECT_NE(changed.output.find("runner 0: recorded Player at"), std::string::npos)
        << changed.output;
}

TEST(ReplayTest, AFileThatIsNoRecordingIsOneErrorNamingItsLine) {
    hexway_test::TempDir dir;
    struct Case {
        std::string text, expected;
    };
    for (const Case& c :
         {Case{"hello\n", "line 1: not a hexway recording"},
          Case{"hexway-record 1\nseed 1\nframe 0x1p-6\nframe soon\n", "line 4: bad frame time"},
          Case{"hexway-record 1\nseed 1\nframe 0x1p-6\n",
               "the recording has no end (was the run cut short?)"}}) {
        dir.Write("bad.rec", c.text);
        const auto r = RunHexway("--headless --replay " + (dir.path() / "bad.rec").string());
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_EQ(CountOf(r.output, "error: "), 1) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
    EXPECT_EQ(RunHexway("--headless --replay " + (dir.path() / "none.rec").string()).status, 2);
}

}  // namespace
