// The command line: parsing of every option, and the executable's exit statuses.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "tests/app/HexwayProcess.h"

namespace {

// Each parse gets its own Options, so no value set by one argument list can hide a default or a
// missed field in the next. The one reuse is at the end, where only the refusal and its message
// are looked at.
TEST(CommandLineTest, ParsesEveryOption) {
    app::Options o;
    std::string error;
    // The list mixes the two spellings of a value: "--frames" followed by "10" as a separate
    // argument, and "--seconds=2.5" in one piece. Both have to end up in their fields as numbers.
    ASSERT_TRUE(app::ParseCommandLine(
        {"--headless", "--frames", "10", "--seconds=2.5", "--seed", "42", "--fixed-dt", "0.02",
         "--data-dir", "/tmp/d", "--content", "c", "--scene", "race", "--log-level", "warning"},
        o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    // The value is dereferenced because it may be unset. The ASSERT on the parse ends the test
    // first when parsing fails, so an empty value is not read here.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.scene, "race");
    EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
    EXPECT_FALSE(o.checkContent);

    app::Options d;
    // An empty argument list is valid and leaves the defaults: the scene "main", a 540x960 window,
    // no frame limit and no screenshot.
    ASSERT_TRUE(app::ParseCommandLine({}, d, error));
    EXPECT_EQ(d.scene, "main");
    EXPECT_FALSE(d.frames);
    EXPECT_EQ(d.width, 540);
    EXPECT_EQ(d.height, 960);
    EXPECT_EQ(d.screenshot, "");

    app::Options w;
    ASSERT_TRUE(app::ParseCommandLine({"--size", "720x1280", "--screenshot=shot.png"}, w, error))
        << error;
    EXPECT_EQ(w.width, 720);
    EXPECT_EQ(w.height, 1280);
    EXPECT_EQ(w.screenshot, "shot.png");
    EXPECT_FALSE(w.debug);
    EXPECT_FALSE(w.gizmos);

    app::Options g;
    ASSERT_TRUE(app::ParseCommandLine({"--debug", "--gizmos"}, g, error)) << error;
    EXPECT_TRUE(g.debug);
    EXPECT_TRUE(g.gizmos);
    // A flag refuses any attached value, even one that would mean the same as the bare flag. This
    // parse goes into the Options where debug is already true, so the return value and the message
    // are what count.
    EXPECT_FALSE(app::ParseCommandLine({"--debug=yes"}, g, error));
    EXPECT_EQ(error, "--debug: takes no value");
}

TEST(CommandLineTest, BadArgumentsNameTheArgument) {
    // Each row pairs an argument list with the whole message, compared exactly. A following option
    // is not swallowed as a value ("--frames --headless" needs a value), while "-3" is taken as
    // one and then refused. 4294967296 is 2^32, one past the largest 32-bit seed. The longer
    // --levels number does not fit in 64 bits either, and must still be reported as over the
    // limit, not as something that is no number.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"extra"}, "unknown argument \"extra\""},
        {{"--frames"}, "--frames: needs a value"},
        {{"--frames", "--headless"}, "--frames: needs a value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a whole number of frames"},
        {{"--frames", "-3"}, "--frames: \"-3\" is not a whole number of frames"},
        {{"--frames", "10x"}, "--frames: \"10x\" is not a whole number of frames"},
        {{"--seconds", "0"}, "--seconds: \"0\" is not a positive number of seconds"},
        {{"--seconds", "nan"}, "--seconds: \"nan\" is not a positive number of seconds"},
        {{"--fixed-dt", "5"},
         "--fixed-dt: \"5\" is not a frame time in seconds (0.0001 <= S <= 1)"},
        {{"--fixed-dt", "1e-300"},
         "--fixed-dt: \"1e-300\" is too short to advance the game clock (0.0001 <= S <= 1)"},
        {{"--levels", "99999999999"},
         "--levels: \"99999999999\" is more than the limit of 1073741824 levels"},
        {{"--levels", "99999999999999999999999"},
         "--levels: \"99999999999999999999999\" is more than the limit of 1073741824 levels"},
        {{"--levels", "lots"}, "--levels: \"lots\" is not a whole number of levels (1 or more)"},
        {{"--level-limit", "0"}, "--level-limit: \"0\" is not a positive number of seconds"},
        {{"--record", "a", "--replay", "b"},
         "--record and --replay: a run either records or replays"},
        {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a seed from 0 to 4294967295"},
        {{"--log-level", "loud"},
         "--log-level: \"loud\" is not one of debug, info, warning, error"},
        {{"--scene", "../etc"}, "--scene: \"../etc\" is not a scene name"},
        {{"--headless=yes"}, "--headless: takes no value"},
        {{"--data-dir="}, "--data-dir: needs a directory"},
        {{"--screenshot="}, "--screenshot: needs a file name"},
        {{"--screenshot"}, "--screenshot: needs a value"},
    };
    for (const auto& [args, expected] : cases) {
        // Fresh for every row, so a message left by the row before cannot satisfy the comparison.
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseCommandLine(args, o, error)) << expected;
        EXPECT_EQ(error, expected);
    }
    // The refused sizes cover zero, a minus or plus sign, spaces, a third dimension, a missing
    // side and plain words, then the range: 32 is below the minimum of 64 and 99999 above the
    // maximum of 16384. One message serves them all.
    for (const char* size : {"540", "0x960", "540x-960", "540x960x2", "+540x960", "540 x960",
                             "32x960", "540x99999", "x960", "540x", "widexhigh"}) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseCommandLine({"--size", size}, o, error)) << size;
        EXPECT_EQ(error, std::string("--size: \"") + size +
                             "\" is not a window size WxH (64 to 16384 pixels each, e.g. 540x960)");
        // The width must not be stored before the whole size is accepted: "32x960" would otherwise
        // leave 32 behind, and "0x960" would leave 0.
        EXPECT_EQ(o.width, 540) << "a refused size leaves the default";
    }
}

using hexway_test::RunHexway;
using Result = hexway_test::ProcessResult;

// An absolute path built from the source directory given at compile time, so the runs find the
// shipped content whatever the working directory is.
const std::string kContent = std::string(HEXWAY_SOURCE_DIR) + "/content";

// The data directory is new for this test, so an analytics file found in it can only come from
// this run.
TEST(ExecutableTest, HeadlessRunExitsZeroAndWritesItsDataDir) {
    hexway_test::TempDir dir;
    const Result r = RunHexway("--headless --frames 10 --fixed-dt 0.0166667 --content " + kContent +
                               " --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ran 10 frames"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "analytics.jsonl"))
        << "the main scene's Init starts analytics";
    // Without --content the build's content next to the executable is used.
    const Result bundled = RunHexway("--headless --frames 2 --data-dir " + dir.path().string());
    EXPECT_EQ(bundled.status, 0) << bundled.output;
}

// No --frames is given, so game time alone ends the run: 1 s at 0.1 s a frame is 10 frames. Ten
// additions of 0.1 in double precision fall just short of 1, so the expected 10 also rules out an
// eleventh frame caused by rounding.
TEST(ExecutableTest, SecondsOfGameTimeEndTheRun) {
    hexway_test::TempDir dir;
    const Result r = RunHexway("--headless --seconds 1 --fixed-dt 0.1 --content " + kContent +
                               " --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ran 10 frames"), std::string::npos) << r.output;
}

TEST(ExecutableTest, AHeadlessRunsClockIsTheFrameRateTargetNotTheMachinesTiming) {
    // Paced in real time, but each frame adds 1/60 s of game time however long it really took,
    // so that a seed plays the same race on every run (measured frame times made the bot's places
    // differ from run to run).
    hexway_test::TempDir dir;
    const Result r = RunHexway("--headless --frames 30 --content " + kContent + " --data-dir " +
                               dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    // 30 frames of 1/60 s are 0.5 s. No --fixed-dt is passed, since the step used without it is
    // what is being tested.
    EXPECT_NE(r.output.find("ran 30 frames, 0.500000 s of game time"), std::string::npos)
        << r.output;
}

// Status 2 is for a command line that cannot be parsed, which keeps it apart from status 1,
// expected elsewhere here when content or a scene is at fault. Asking for help is not an error and
// exits 0.
TEST(ExecutableTest, BogusArgumentExitsTwoWithUsage) {
    const Result r = RunHexway("--bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("hexway: unknown argument \"--bogus\""), std::string::npos);
    EXPECT_NE(r.output.find("usage: hexway [options]"), std::string::npos);
    EXPECT_EQ(RunHexway("--help").status, 0);
}

// Width and height from a PNG file's header (0, 0 when it is not one).
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(24, '\0');
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then width at 16 and height at 20. A shorter or missing file fails the read. The
    // signature's first byte is not a letter, so "PNG" is looked for from byte 1.
    if (!in.read(head.data(), 24) || head.substr(1, 3) != "PNG") return {0, 0};
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        // Most significant byte first: 00 00 01 E0 gives 1, then 1 * 256 + 224 = 480. Without the
        // cast, a byte such as E0 could be a negative char, and its sign bits would overwrite the
        // higher bytes.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST(ExecutableTest, HeadlessScreenshotRendersOffscreenAtTheAskedSize) {
    hexway_test::TempDir dir;
    const auto shot = dir.path() / "shot.png";
    const Result r = RunHexway(
        "--headless --frames 3 --fixed-dt 0.0166667 --size 270x480 "
        "--screenshot " +
        shot.string() + " --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    // 270x480 differs from the default 540x960, so a picture of this size shows that --size
    // reached the renderer.
    EXPECT_EQ(PngSize(shot), std::make_pair(270u, 480u)) << r.output;
}

TEST(ExecutableTest, DebugViewInTheKitDemoLoadsWithoutErrors) {
    hexway_test::TempDir dir;
    const Result r = RunHexway(
        "--headless --scene kui_demo --debug --frames 30 --fixed-dt 0.0166667 "
        "--data-dir " +
        dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    // The exit status alone would not show an error that was only logged, so the word must not
    // occur anywhere in the output.
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
}

TEST(ExecutableTest, WithASoundDriverThatCannotOpenTheGameStartsWithOneWarningLine) {
    hexway_test::TempDir dir;
    // A window through the offscreen driver: no display needed, the sound device still asked for.
    const Result r = RunHexway("--frames 5 --data-dir " + dir.path().string(),
                               "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string& output = r.output;
    size_t warnings = 0;
    // Counts every occurrence of the word, resuming one character after the last hit. With the
    // total held at one, the search for the full message below proves that the single warning is
    // the one about sound.
    for (size_t at = output.find("warning"); at != std::string::npos;
         at = output.find("warning", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << output;
    EXPECT_NE(output.find("warning: no sound device (Audio target 'no-such-driver'"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("ran 5 frames"), std::string::npos) << output;
}

// ALSA's library has its own say on stderr while it looks for a card; the game's one warning (on
// a machine without one) is all that is written.
TEST(ExecutableTest, TheAlsaProbeWritesNoLinesOfItsOwn) {
    hexway_test::TempDir dir;
    const Result r = RunHexway("--frames 3 --data-dir " + dir.path().string(),
                               "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    const size_t warning = r.output.find("warning");
    // A machine with a working card prints no warning, so none is required. If there is one, it
    // must be about ALSA, and the search from just behind it must find no second.
    if (warning != std::string::npos) {
        EXPECT_NE(r.output.find("warning: no sound device (ALSA"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("warning", warning + 1), std::string::npos) << r.output;
    }
    EXPECT_NE(r.output.find("ran 3 frames"), std::string::npos) << r.output;
}

TEST(ExecutableTest, CheckContentPassesShippedContentAndFailsABrokenCopy) {
    const Result good = RunHexway("--check-content --content " + kContent);
    EXPECT_EQ(good.status, 0) << good.output;

    hexway_test::TempDir dir;
    // The copy comes before the writes: with only the recursive option, copying onto a file that
    // already exists is an error. Working on a copy also keeps the shipped content intact.
    std::filesystem::copy(kContent, dir.path(), std::filesystem::copy_options::recursive);
    dir.Write("config/settings.json", R"({ "type": "Settings", "PlayerSpeed": "fast" })");
    dir.Write("scenes/main.json", R"({ "objects": [ { "components": { "Nope": {} } } ] })");
    const Result bad = RunHexway("--check-content --content " + dir.path().string());
    EXPECT_EQ(bad.status, 1) << bad.output;
    // Two files are broken and both messages are expected, so the check must go on after the first
    // bad file. Behind the file name comes the place inside the JSON, where a number such as the 0
    // in /objects/0 is an array index.
    EXPECT_NE(bad.output.find("content/config/settings.json: /PlayerSpeed: expected a number"),
              std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("content/scenes/main.json: /objects/0/components/Nope: unknown "
                              "component type \"Nope\""),
              std::string::npos)
        << bad.output;
}

TEST(ExecutableTest, MissingSceneOrContentIsAReportedFailure) {
    hexway_test::TempDir dir;
    const Result r = RunHexway("--headless --frames 1 --scene nowhere --content " + kContent +
                               " --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("content/scenes/nowhere.json: no such scene"), std::string::npos)
        << r.output;
    // The directory "none" is never created inside the temporary one, so the path is certain not
    // to exist.
    const Result c = RunHexway("--headless --frames 1 --content " + (dir.path() / "none").string());
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.output.find("is not a directory"), std::string::npos) << c.output;
}

}  // namespace

namespace {

TEST(CommandLineTest, AutoplayOptions) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseCommandLine(
        {"--autoplay", "--levels", "3", "--map", "m.png", "--autoplay-pause", "2.5"}, o, error))
        << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.levels, 3);
    // Exact comparison is fine here because 2.5 has an exact binary representation.
    EXPECT_EQ(o.autoplayPause, 2.5);
    EXPECT_EQ(o.map, "m.png");
    for (const auto& [args, expected] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--levels", "0"}, "--levels: \"0\" is not a whole number of levels (1 or more)"},
             {{"--map="}, "--map: needs a file name"},
             {{"--autoplay-pause", "-1"},
              "--autoplay-pause: \"-1\" is not a positive number of seconds"},
             {{"--autoplay=1"}, "--autoplay: takes no value"}}) {
        app::Options bad;
        // The error string is shared by all rows, so each refusal has to replace the earlier
        // message, not add to it.
        EXPECT_FALSE(app::ParseCommandLine(args, bad, error));
        EXPECT_EQ(error, expected);
    }
}

// Keeps the lines that begin with "level " in their printed order, without their newlines, so two
// runs can be compared line by line.
std::vector<std::string> ResultLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        // A last line without a newline ends at the end of the text. Then end + 1 lies past the
        // size and the loop stops.
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(at, end - at);
        // Searching backwards from position 0 can match only at the start of the line, so "level "
        // further along in a log line does not count.
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

using hexway_test::CountOf;

TEST(ExecutableTest, AutoplayPrintsOneLinePerResultRepeatablyAndKeepsTheRecordsConsistent) {
    // Two directories, because the stored progress decides which level comes next: a second run on
    // the first one's data would not start from the same place.
    hexway_test::TempDir a, b;
    const std::string args =
        "--headless --autoplay --levels 2 --seed 1 --fixed-dt 0.016666 --content " + kContent;
    const Result first = RunHexway(args + " --data-dir " + a.path().string() + " --map " +
                                   (a.path() / "map.png").string());
    ASSERT_EQ(first.status, 0) << first.output;
    const auto lines = ResultLines(first.output);
    ASSERT_EQ(lines.size(), 2u) << first.output;
    int wins = 0, losses = 0;
    for (const auto& l : lines) {
        // The comparison adds 1 when the text is found and 0 otherwise. A line that is neither a
        // win nor a loss therefore leaves the sum below the number of lines.
        wins += l.find(": won, place ") != std::string::npos;
        losses += l.find(": lost") != std::string::npos;
    }
    EXPECT_EQ(wins + losses, 2) << first.output;
    EXPECT_TRUE(std::filesystem::exists(a.path() / "map.png"));

    // Progress counts the wins; the analytics log has one start per race and one end per result.
    const std::string prefs = a.Read("prefs.json");
    EXPECT_NE(prefs.find("\"level_progress\": " + std::to_string(wins)), std::string::npos)
        << prefs;
    const std::string events = a.Read("analytics.jsonl");
    EXPECT_EQ(CountOf(events, "\"status\":\"complete\""), wins) << events;
    EXPECT_EQ(CountOf(events, "\"status\":\"fail\""), losses) << events;
    EXPECT_GE(CountOf(events, "\"status\":\"start\""), 2) << events;
    EXPECT_EQ(CountOf(a.Read("attribution.jsonl"), "af_level_achieved"), wins);

    const Result again = RunHexway(args + " --data-dir " + b.path().string());
    // Whole lines are compared, race times included, so the same seed must repeat each race and
    // not just its outcome. This run writes no map, which must make no difference.
    EXPECT_EQ(ResultLines(again.output), lines) << again.output;
}

// Wins and losses counted from the result lines agree with the stored progress (the index of the
// next level: the wins plus the levels skipped on the way) and with the analytics and attribution
// logs of the same data directory.
void ExpectRecordsAgree(const hexway_test::TempDir& data, const std::vector<std::string>& lines,
                        int skipped = 0) {
    int wins = 0, losses = 0;
    for (const auto& l : lines) {
        wins += l.find(": won, place ") != std::string::npos;
        losses += l.find(": lost") != std::string::npos;
    }
    // Every result line has to be a win or a loss, since the counts below are all derived from
    // these two numbers.
    EXPECT_EQ(wins + losses, static_cast<int>(lines.size()));
    const std::string prefs = data.Read("prefs.json");
    // A loss does not move the progress on. Three wins with one level skipped give 4, while three
    // wins and a loss with nothing skipped give 3.
    EXPECT_NE(prefs.find("\"level_progress\": " + std::to_string(wins + skipped)),
              std::string::npos)
        << prefs;
    const std::string events = data.Read("analytics.jsonl");
    EXPECT_EQ(CountOf(events, "\"status\":\"complete\""), wins);
    EXPECT_EQ(CountOf(events, "\"status\":\"fail\""), losses);
    // Exactly one start for each result. Skipped levels are left out of this sum on purpose: they
    // are never raced, so they must not appear as started.
    EXPECT_EQ(CountOf(events, "\"status\":\"start\""), wins + losses);
    EXPECT_EQ(CountOf(data.Read("attribution.jsonl"), "af_level_achieved"), wins);
}

// This run once retried level 30 after a loss and printed "won, place 2, 0.0 s": the player had
// walked into the finish volume after the three opponents, the next level's finish volume
// appeared around it before the set-up, and that finish (with its walk to the podium) was kept.
// No race is decided in its first moments, and the records agree with the lines.
TEST(ExecutableTest, ARetryAfterALossIsRacedNotAnInstantWin) {
    hexway_test::TempDir data;
    const Result r = RunHexway(
        "--headless --autoplay --levels 34 --seed 4 --fixed-dt 0.016666 "
        "--content " +
        kContent + " --data-dir " + data.path().string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto lines = ResultLines(r.output);
    // The 34 are results, not different levels: a lost race and its retry each take one of them.
    ASSERT_EQ(lines.size(), 34u) << r.output;
    for (const auto& l : lines) {
        const size_t at = l.find(", place ");
        // Lines of lost races have no place and are passed over.
        if (at == std::string::npos) continue;
        // The time follows the last ", " of the line, and stod stops at the blank before the unit:
        // "won, place 2, 41.5 s" gives 41.5.
        const double seconds = std::stod(l.substr(l.rfind(", ") + 2));
        EXPECT_GT(seconds, 3.0) << l;
    }
    ExpectRecordsAgree(data, lines);
}

// A level that cannot be built is reported once and never raced; when no level can be built
// (the shared bridge part is broken, or the level list is empty) the run stops with exit 1.
TEST(ExecutableTest, LevelsThatCannotBeBuiltAreSkippedOrEndTheRun) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        int status;
        const char* message;
    };
    // The first two rows break one level each, and the run must still exit 0. The last two leave
    // nothing to race, through a part the levels share or through an empty list, and must exit 1.
    const Case cases[] = {
        {"second level broken", "levels/level_02.json", "{ not json", 0, "cannot be built"},
        {"first level broken", "levels/level_01.json", "{ not json", 0, "cannot be built"},
        {"bridge part broken", "levels/parts/bridge.json", "{ not json", 1, "nothing to play"},
        {"no levels", "config/level_set.json",
         R"({ "type": "LevelSetPrefab", "levelPrefabs": [] })", 1, "nothing to play"},
    };
    for (const Case& c : cases) {
        hexway_test::TempDir content, data;
        std::filesystem::copy(kContent, content.path(), std::filesystem::copy_options::recursive);
        // Replaces the file in this case's own copy, so each case starts from whole content with a
        // single thing broken.
        content.Write(c.file, c.text);
        const Result r = RunHexway(
            "--headless --autoplay --levels 3 --seed 1 --fixed-dt 0.016666 "
            "--content " +
            content.path().string() + " --data-dir " + data.path().string());
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
        EXPECT_EQ(CountOf(r.output, c.message), 1) << c.what << "\n" << r.output;
        const auto lines = ResultLines(r.output);
        // A skipped level does not use up one of the three requested results, so a run that
        // succeeds still prints three. A run that ends with 1 prints none.
        EXPECT_EQ(lines.size(), c.status == 0 ? 3u : 0u) << c.what << "\n" << r.output;
        // Templates count from 0 while the files count from 1, so level_01.json is template 0. The
        // std::string makes this a comparison of text and not of pointers. In the cases without
        // results the name goes unused, as there are no lines to search.
        const std::string broken =
            c.file == std::string("levels/level_01.json") ? "(template 0)" : "(template 1)";
        for (const auto& l : lines)
            EXPECT_EQ(l.find(broken), std::string::npos) << c.what << ": " << l;
        // Each case that exits 0 has exactly one broken level, so the progress must be one ahead
        // of the wins.
        if (c.status == 0) ExpectRecordsAgree(data, lines, /*skipped=*/1);
    }
}

}  // namespace
