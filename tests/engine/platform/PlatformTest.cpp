// The JSON-lines sinks of analytics and attribution, and the services' data directory.
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/TempDir.h"

using namespace engine;

namespace {

// Parses each line by itself. The parser throws on a blank or torn line, so a badly written log
// fails the test instead of being skipped; empty text gives an empty list.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(PlatformTest, DataDirHoldsPrefsAndOneJsonObjectPerEventLine) {
    hexway_test::TempDir dir;
    ASSERT_TRUE(Platform::UseDataDir(dir.path() / "data"));
    // Initialize logs an event of its own, which is why two progression events make three lines
    // below.
    Platform::Analytics().Initialize();
    Platform::Analytics().ProgressionEvent(ProgressionStatus::Start, "Level_5");
    Platform::Analytics().ProgressionEvent(ProgressionStatus::Complete, "Level_5");
    Platform::Attribution().TrackEvent("af_level_achieved", {{"af_level", "5"}});
    Platform::Prefs().SetInt("level_progress", 5);
    // Preferences reach the disk at the end of the frame, so this must come before the file is
    // opened again below.
    Platform::EndFrame();

    const auto a = Lines(dir.Read("data/analytics.jsonl"));
    // Stops the test here if lines are missing, since the indexing below relies on three entries.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0]["event"], "initialize");
    EXPECT_EQ(a[2]["event"], "progression");
    EXPECT_EQ(a[2]["status"], "complete");
    EXPECT_EQ(a[2]["name"], "Level_5");
    EXPECT_EQ(a[1]["status"], "start");
    EXPECT_EQ(a[2]["session"], Platform::SessionId());
    EXPECT_GT(a[2]["t"].get<double>(), 1.6e9);
    const auto b = Lines(dir.Read("data/attribution.jsonl"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]["event"], "af_level_achieved");
    // The value must stay the string "5"; the JSON number 5 would not compare equal.
    EXPECT_EQ(b[0]["values"], nlohmann::json::parse(R"({"af_level": "5"})"));
    EXPECT_EQ(b[0]["session"], Platform::SessionId());
    EXPECT_EQ(Prefs(dir.path() / "data" / "prefs.json").GetInt("level_progress", 0), 5);
    // Platform is used through static calls, so the directory set here would otherwise carry over
    // into later tests of the same process.
    Platform::Reset();
}

TEST(PlatformTest, DefaultDataDirFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // A copy is needed because setenv may invalidate the pointer from getenv. Afterwards old
    // serves just to tell an unset variable from an empty one, so that the right state is
    // restored.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Platform::DefaultDataDir("hexway"), std::filesystem::path("/tmp/xdg-test/hexway"));
    // An empty variable counts as unset. Joining the name to it directly would give /hexway at the
    // root of the file system, which the last check rules out.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Platform::DefaultDataDir("hexway").filename(), "hexway");
    EXPECT_NE(Platform::DefaultDataDir("hexway"), std::filesystem::path("/hexway"));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(PlatformTest, NullHapticsRecordsCalls) {
    NullHaptics h;
    h.LightImpact();
    h.HeavyImpact();
    // The three numbers differ, so a mix-up in their order would show in the sharpness check.
    h.Continuous(0.5f, 0.75f, 1.0f, HapticPreset::HeavyImpact);
    h.Stop();
    ASSERT_EQ(h.calls.size(), 4u);
    EXPECT_EQ(h.calls[0].preset, HapticPreset::LightImpact);
    EXPECT_EQ(h.calls[1].preset, HapticPreset::HeavyImpact);
    EXPECT_EQ(h.calls[2].kind, NullHaptics::Kind::Continuous);
    EXPECT_FLOAT_EQ(h.calls[2].sharpness, 0.75f);
    EXPECT_EQ(h.calls[2].preset, HapticPreset::HeavyImpact);
    // The call passes no such flag, so this checks the value recorded by default.
    EXPECT_TRUE(h.calls[2].fullIntensity);
    EXPECT_EQ(h.calls[3].kind, NullHaptics::Kind::Stop);
}

}  // namespace
