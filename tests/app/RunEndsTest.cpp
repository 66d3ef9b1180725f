// The executable from outside, as a new user or a tester runs it: every run ends, every error
// names what was wrong with which input, once, and the bot never plays on the user's own data.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "tests/app/HexwayProcess.h"

namespace {

namespace fs = std::filesystem;

using hexway_test::RunHexway;
using Result = hexway_test::ProcessResult;

// Matches may overlap, as CountOf goes on one character after each hit.
int Count(const std::string& text, const std::string& fragment) {
    return hexway_test::CountOf(text, fragment);
}

// The tests that damage a file copy this folder to a temporary one first, so the source tree stays
// as it is.
const std::string kContent = std::string(HEXWAY_SOURCE_DIR) + "/content";
// The trailing space matters: the tests append further options directly, and without it the frame
// time and the next option would be one word. The fixed seed and frame time let two runs be
// compared line by line.
const std::string kBot = "--headless --autoplay --seed 1 --fixed-dt 0.016666 ";

TEST(RunEndsTest, AutoplayOnASceneWithoutARaceIsRefused) {
    hexway_test::TempDir dir;
    // Status 2 goes with options that cannot be honoured in these tests, status 1 with a run or a
    // content check that fails.
    const Result r =
        RunHexway(kBot + "--scene kui_demo --levels 1 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(Count(r.output, "--autoplay: scene \"kui_demo\" has no race to play"), 1) << r.output;
}

TEST(RunEndsTest, FrameTimesTooShortForTheClockAreRefused) {
    // 1e-300 is a valid positive double, so a test for zero or negative values alone would let it
    // through.
    const Result r = RunHexway("--headless --fixed-dt 1e-300 --frames 10");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("too short to advance the game clock"), std::string::npos) << r.output;
}

TEST(RunEndsTest, ALevelPastTheBotsTimeLimitEndsTheRunAsTimedOut) {
    hexway_test::TempDir dir;
    const Result r =
        RunHexway(kBot + "--levels 3 --level-limit 2 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("level 1 (template 0): timed out\n"), std::string::npos) << r.output;
    // The words are counted anywhere in the output, so a second level line, or any other message
    // holding "level " with the space, breaks this.
    EXPECT_EQ(Count(r.output, "level "), 1) << "the run stops at the stuck level\n" << r.output;
}

TEST(RunEndsTest, AutoplayWithoutADataDirLeavesTheUsersProgressAlone) {
    hexway_test::TempDir home;
    // The home, data and temporary folders all point into one directory of the test's own, so
    // whatever the run writes to its default places can be looked for there.
    const std::string env = "HOME=" + home.path().string() +
                            " XDG_DATA_HOME=" + (home.path() / "data").string() +
                            " TMPDIR=" + home.path().string();
    const Result first = RunHexway(kBot + "--levels 2", env);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(Count(first.output, "playing on a fresh data directory"), 1) << first.output;
    EXPECT_FALSE(fs::exists(home.path() / "data" / "hexway" / "prefs.json"));
    // Nothing of the temporary directory is left, and a second run plays the same levels.
    for (const auto& e : fs::directory_iterator(home.path()))
        EXPECT_EQ(e.path().filename().string().find("hexway-autoplay-"), std::string::npos);
    const Result second = RunHexway(kBot + "--levels 2", env);
    // Joins the level lines of an output, each with the newline before it: "a\nlevel 1 x\nb" gives
    // "\nlevel 1 x". The leading newline keeps out the word in mid-line, but also a level line
    // that opens the output. A last line without a newline is still taken whole, as substr stops
    // at the end of the text.
    auto levels = [](const std::string& out) {
        std::string lines;
        for (size_t at = out.find("\nlevel "); at != std::string::npos;
             at = out.find("\nlevel ", at + 1))
            lines += out.substr(at, out.find('\n', at + 1) - at);
        return lines;
    };
    // Two empty strings would compare equal below, so there must be something to compare.
    EXPECT_FALSE(levels(first.output).empty()) << first.output;
    EXPECT_EQ(levels(second.output), levels(first.output));
}

TEST(RunEndsTest, MapIntoAMissingFolderFailsBeforeTheFirstLevelOnce) {
    hexway_test::TempDir dir;
    // Two folder levels are missing here, not just the file, which would be normal for a map yet
    // to be written.
    const Result r = RunHexway(kBot + "--levels 2 --data-dir " + dir.path().string() + " --map " +
                               (dir.path() / "no" / "such" / "map.png").string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(Count(r.output, "--map: "), 1) << r.output;
    EXPECT_NE(r.output.find("does not exist"), std::string::npos) << r.output;
    // No level line at all shows that the path was checked before play, not when the map was due.
    EXPECT_EQ(Count(r.output, "level "), 0) << r.output;
}

TEST(RunEndsTest, AnEmptyContentDirectoryIsNamedAsTheFault) {
    hexway_test::TempDir dir;
    // Playing and checking must both give the same reason for the same folder.
    for (const std::string mode : {"--headless --frames 1", "--check-content"}) {
        const Result r = RunHexway(mode + " --content " + dir.path().string());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(Count(r.output, "--content: " + dir.path().string() + " has no scenes folder"), 1)
            << r.output;
        // A missing main.json is only a consequence of the missing folder; naming it would send
        // the reader after the wrong thing.
        EXPECT_EQ(r.output.find("content/scenes/main.json"), std::string::npos) << r.output;
    }
}

TEST(RunEndsTest, DataDirectoryProblemsSayWhatIsWrong) {
    hexway_test::TempDir dir;
    dir.Write("afile", "x");
    struct Case {
        std::string dataDir, expected;
    };
    // The words in brackets are the system's error text for each cause. The second path goes
    // through a regular file, so it fails as "Not a directory".
    std::vector<Case> cases = {
        {(dir.path() / "afile").string(), "data directory is a file, not a directory"},
        {(dir.path() / "afile" / "sub").string(),
         "data directory cannot be made (Not a directory)"},
        // Not even root may make folders there: the reason is a permission, not a missing file.
        {"/sys/hexway-data", "data directory cannot be made (Operation not permitted)"},
    };
    // Root is not held back by permission bits and could create the folder, so this case only
    // works for other users.
    if (::geteuid() != 0) {
        fs::create_directories(dir.path() / "locked");
        ::chmod((dir.path() / "locked").c_str(), 0555);
        cases.push_back({(dir.path() / "locked" / "d").string(),
                         "data directory cannot be made (Permission denied)"});
    }
    for (const Case& c : cases) {
        const Result r = RunHexway("--headless --frames 2 --data-dir " + c.dataDir);
        // The path is part of the text searched for, so the message has to name the directory as
        // it was given.
        EXPECT_EQ(Count(r.output, c.dataDir + ": " + c.expected), 1) << r.output;
        EXPECT_EQ(Count(r.output, "error: "), 1) << r.output;
        EXPECT_EQ(r.output.find("No such file or directory"), std::string::npos) << r.output;
    }
    // A folder where the preferences file belongs is not "invalid JSON".
    fs::create_directories(dir.path() / "d" / "prefs.json");
    const Result r = RunHexway("--headless --frames 2 --data-dir " + (dir.path() / "d").string());
    // Unlike a bad data directory, unusable preferences are reported and the run still succeeds.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "prefs.json: is a directory, not a preferences file"), 1) << r.output;
    EXPECT_EQ(r.output.find("not valid JSON"), std::string::npos) << r.output;
}

TEST(RunEndsTest, CheckContentTellsEachBrokenFileOnce) {
    hexway_test::TempDir dir;
    fs::copy(kContent, dir.path(), fs::copy_options::recursive);
    // The text stops after a comma with the object still open, so it cannot be parsed.
    dir.Write("levels/level_02.json", "{ \"name\": \"Level\", ");  // torn
    // A level that includes a template that is not there.
    std::string level = dir.Read("levels/level_03.json");
    const size_t children = level.find("\"children\": [");
    // Without this stop a failed search would wrap round: npos + 1 is 0, and the entry would land
    // at the front of the file.
    ASSERT_NE(children, std::string::npos);
    // The new entry goes first and brings its own comma, so "[{A}]" becomes "[{new},{A}]". The
    // list must already hold a child, or the comma would make the JSON invalid and hide the
    // missing template.
    level.insert(level.find('[', children) + 1, "{\"template\": \"levels/parts/nowhere\"},");
    dir.Write("levels/level_03.json", level);
    const Result r = RunHexway("--check-content --content " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(Count(r.output, "content/levels/level_02.json: bad JSON"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "levels/parts/nowhere"), 1) << r.output;
}

// Numbers that size memory or drive motion have ranges, checked by --check-content and at load.
TEST(RunEndsTest, SettingsOutsideTheirRangesAreOneNamedErrorBeforeAnythingIsMade) {
    struct Case {
        std::string field, value;
    };
    // Each value is a well-formed JSON number, so it is the range that fails and not the parsing.
    // Zero is refused for a speed as well as a negative.
    for (const Case& c : std::vector<Case>{{"StartingHexStackCardinality", "2000000000"},
                                           {"StartingHexStackCardinality", "1000000"},
                                           {"PlayerSpeed", "1e300"},
                                           {"PlayerSpeed", "-5"},
                                           {"EnemySpeed", "0"}}) {
        // A fresh copy for each case keeps to one wrong value at a time.
        hexway_test::TempDir dir;
        fs::copy(kContent, dir.path() / "content", fs::copy_options::recursive);
        std::string settings = dir.Read("content/config/settings.json");
        const size_t at = settings.find("\"" + c.field + "\":");
        ASSERT_NE(at, std::string::npos) << c.field;
        // The old value runs from the colon to the next comma, newline or brace, which suits plain
        // numbers but not lists or objects. In "PlayerSpeed": 5, the part " 5" is replaced and the
        // comma stays.
        const size_t from = settings.find(':', at) + 1, to = settings.find_first_of(",\n}", from);
        settings.replace(from, to - from, " " + c.value);
        dir.Write("content/config/settings.json", settings);
        const std::string where = "content/config/settings.json: /" + c.field + ": ";
        const std::string content = " --content " + (dir.path() / "content").string();
        const Result check = RunHexway("--check-content" + content);
        EXPECT_EQ(check.status, 1) << check.output;
        EXPECT_EQ(Count(check.output, where), 1) << check.output;
        // The game itself must report the same line as the check, once, so the range test cannot
        // live in the check alone.
        const Result run =
            RunHexway(kBot + "--levels 1 --data-dir " + (dir.path() / "d").string() + content);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(Count(run.output, where), 1) << run.output;
    }
}

}  // namespace

namespace {

TEST(RunEndsTest, ABrokenDecorationIsOneLineAndAPlaceholderButABrokenRuleStopsTheGame) {
    hexway_test::TempDir dir;
    const fs::path content = dir.path() / "content";
    fs::copy(kContent, content, fs::copy_options::recursive);
    // One picture is missing and the other is there but unreadable: two different ways to fail,
    // each with its own message.
    fs::remove(content / "flags" / "flag_03.png");
    dir.Write("content/flags/flag_04.png", "not a picture");
    const std::string args = kBot + "--levels 1 --content " + content.string() + " --data-dir " +
                             (dir.path() / "d").string();
    const Result r = RunHexway(args);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "flags/flag_03"), 1) << r.output;
    EXPECT_NE(r.output.find("a placeholder stands in"), std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output, "flag_04.png: not a PNG file"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "level 1 (template 0): "), 1) << "the game plays\n" << r.output;
    // The check still lists both.
    const Result check = RunHexway("--check-content --content " + content.string());
    // The same content that the game just played with status 0 fails the check.
    EXPECT_EQ(check.status, 1) << check.output;

    // The flags stay broken, so the missing roster is the only new damage, and it alone turns a
    // run that succeeded into one that stops.
    fs::remove(content / "config" / "enemies_roster.json");
    const Result rule = RunHexway(args);
    EXPECT_EQ(rule.status, 1) << rule.output;
    EXPECT_NE(rule.output.find("enemies_roster"), std::string::npos) << rule.output;
    EXPECT_NE(rule.output.find("scene \"main\" could not be loaded"), std::string::npos)
        << rule.output;
}

}  // namespace
