// The preferences store: defaults, persistence across a reload, atomic writes, corrupt files.
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "tests/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Lists the names of the files set aside directly in dir. rfind with position 0 can match at the
// start alone, so it works as a prefix test and leaves prefs.json itself out.
std::vector<std::string> CorruptCopies(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("prefs.json.corrupt-", 0) == 0) out.push_back(n);
    }
    return out;
}

TEST(PrefsTest, DefaultsUntilSetThenPersistAcrossAReload) {
    hexway_test::TempDir dir;
    // The folder "sub" does not exist yet; Flush has to create it.
    const fs::path file = dir.path() / "sub" / "prefs.json";
    {
        Prefs p(file);
        EXPECT_EQ(p.GetInt("level_progress", 0), 0);
        // Asking with a default must not store it: the file compared below holds just the two keys
        // that were set.
        EXPECT_EQ(p.GetInt("vibrationIsON", 1), 1);
        EXPECT_FALSE(p.HasKey("coins"));
        p.SetInt("coins", 150);
        p.SetInt("level_progress", 3);
        EXPECT_EQ(p.GetInt("coins", 0), 150);
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before the frame ends";
        EXPECT_TRUE(p.Flush());
        EXPECT_EQ(p.WriteCount(), 1);
    }
    const auto doc = nlohmann::json::parse(dir.Read("sub/prefs.json"));
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"coins": 150, "level_progress": 3})"));
    // A second store on the same path reads the file when it is built, so these values come from
    // disk and not from the first object's memory.
    Prefs again(file);
    EXPECT_EQ(again.GetInt("coins", 0), 150);
    EXPECT_EQ(again.GetInt("level_progress", 0), 3);
    EXPECT_TRUE(again.HasKey("coins"));
    again.DeleteKey("coins");
    // The default 7 differs from the stored 150, so getting 7 proves the key is gone.
    EXPECT_EQ(again.GetInt("coins", 7), 7);
    EXPECT_TRUE(again.Flush());
    // Deleting a key counts as a change, so the Flush above had to rewrite the file without it.
    EXPECT_FALSE(Prefs(file).HasKey("coins"));
}

TEST(PrefsTest, AtMostOneWritePerFlushAndNoneWithoutChanges) {
    hexway_test::TempDir dir;
    Prefs p(dir.path() / "prefs.json");
    // Ten changes before one Flush end up in a single write holding the last value, 9. Setting 9
    // again later changes nothing, so the count stays at 1.
    for (int i = 0; i < 10; ++i) p.SetInt("coins", i);
    p.Flush();
    EXPECT_EQ(p.WriteCount(), 1);
    p.Flush();
    p.SetInt("coins", 9);  // unchanged value
    p.Flush();
    EXPECT_EQ(p.WriteCount(), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp")) << "the temporary file was renamed";
}

TEST(PrefsTest, CorruptFilesAreMovedAsideAndDefaultsUsed) {
    // Text that does not parse, a top level that is not an object and a value that is not a whole
    // number fitting an int are all treated alike: one bad value condemns the whole file.
    // 99999999999 is far above the int limit of 2147483647.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"torn", R"({"coins": 15)"},
        {"not an object", "[1, 2, 3]"},
        {"string value", R"({"coins": "many"})"},
        {"fraction", R"({"coins": 1.5})"},
        {"too large", R"({"coins": 99999999999})"},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        hexway_test::TempDir dir;
        dir.Write("prefs.json", text);
        // The capture must exist before the store is built, because loading and its error message
        // happen in the constructor.
        LogCapture log;
        Prefs p(dir.path() / "prefs.json");
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside as prefs.json.corrupt-")) << what;
        EXPECT_EQ(p.GetInt("coins", 0), 0) << what;
        EXPECT_FALSE(fs::exists(dir.path() / "prefs.json")) << what;
        const auto copies = CorruptCopies(dir.path());
        // Exactly one copy must exist before copies[0] is read.
        ASSERT_EQ(copies.size(), 1u) << what;
        EXPECT_EQ(dir.Read(copies[0]), text) << what << ": the bad file is kept as it was";
        // The game carries on and saves a good file.
        p.SetInt("coins", 5);
        EXPECT_TRUE(p.Flush());
        EXPECT_EQ(Prefs(dir.path() / "prefs.json").GetInt("coins", 0), 5) << what;
    }
}

TEST(PrefsTest, AFailedWriteIsReportedOnceAndRetried) {
    hexway_test::TempDir dir;
    // A plain file where the data directory should be: nothing can be written below it.
    dir.Write("data", "not a directory");
    const fs::path file = dir.path() / "data" / "prefs.json";
    Prefs p(file);
    LogCapture log;
    p.SetInt("coins", 1);
    // Both attempts fail, yet the error is logged once, so a game that flushes every frame does
    // not fill its log. The change stays pending, which is what lets the later Flush write it.
    EXPECT_FALSE(p.Flush());
    EXPECT_FALSE(p.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(p.HasUnsavedChanges());
    // With the plain file gone the path is free, and the next Flush can create the directory and
    // save the value without another SetInt.
    fs::remove(dir.path() / "data");
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(Prefs(file).GetInt("coins", 0), 1);
}

// A store built without a path has nowhere to write; Flush still reports success and the write
// count stays 0.
TEST(PrefsTest, InMemoryStoreNeverTouchesTheDisk) {
    Prefs p;
    p.SetInt("KUILevel", 4);
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(p.WriteCount(), 0);
    EXPECT_EQ(p.GetInt("KUILevel", 1), 4);
}

}  // namespace

namespace {

TEST(PrefsTest, StoredValuesOutsideTheirKeysRangeAreReportedOnceAndGiveTheDefault) {
    // Ranges are declared on the class, not on one store, and must be known before the file is
    // loaded. The test uses key names of its own so that keys such as "coins" in other tests stay
    // unrestricted.
    Prefs::DeclareRange("test_level", 1, 100);
    Prefs::DeclareRange("test_switch", 0, 1);
    hexway_test::TempDir dir;
    dir.Write("prefs.json", R"({"test_level": -6, "test_switch": 1, "other": -6})");
    LogCapture log;
    Prefs p(dir.path() / "prefs.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"test_level\" holds -6, outside 1 to 100"));
    // A stored value out of range is dropped, not moved to the nearest bound. Here the default and
    // the lower bound are both 1, so the missing key in the saved file is the clearer proof.
    EXPECT_EQ(p.GetInt("test_level", 1), 1);
    EXPECT_EQ(p.GetInt("test_switch", 0), 1) << "values inside their range stay";
    EXPECT_EQ(p.GetInt("other", 0), -6) << "keys without a range keep any integer";
    // The dropped value is not written back.
    ASSERT_TRUE(p.Flush());
    // Dropping a value on load counts as a change, so Flush rewrites the file although nothing was
    // set.
    EXPECT_EQ(dir.Read("prefs.json").find("test_level"), std::string::npos);
    EXPECT_TRUE(CorruptCopies(dir.path()).empty()) << "a value out of range is not a torn file";
}

TEST(PrefsTest, ValuesSetAreHeldToTheRangeAndCountersSaturate) {
    Prefs::DeclareRange("test_coins", 0, 1000);
    Prefs p;
    // Unlike a value loaded from disk, one passed to SetInt is pulled to the nearest bound: 5000
    // becomes 1000 and -3 becomes 0.
    p.SetInt("test_coins", 5000);
    EXPECT_EQ(p.GetInt("test_coins"), 1000);
    p.SetInt("test_coins", -3);
    EXPECT_EQ(p.GetInt("test_coins"), 0);
    EXPECT_EQ(Prefs::SaturatingAdd(INT_MAX, 49), INT_MAX);
    EXPECT_EQ(Prefs::SaturatingAdd(INT_MIN, -1), INT_MIN);
    // The cast comes before the minus because negating INT_MIN as an int overflows. The amount
    // added is 2147483648, one more than an int can hold, so the sum has to be formed in a wider
    // type before it is cut to INT_MAX.
    EXPECT_EQ(Prefs::SaturatingAdd(5, -static_cast<long long>(INT_MIN)), INT_MAX);
    EXPECT_EQ(Prefs::SaturatingAdd(40, 2), 42);
}

TEST(PrefsTest, ADirectoryNamedLikeThePreferencesIsToldAsSuchAndLeftAlone) {
    hexway_test::TempDir dir;
    // The inner folder makes the directory non-empty and lets the last check show that its
    // contents were neither moved nor deleted.
    fs::create_directories(dir.path() / "prefs.json" / "inside");
    LogCapture log;
    Prefs p(dir.path() / "prefs.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is a directory, not a preferences file"));
    // The directory has to be recognised before its content is read as JSON, or the message would
    // point to the wrong cause.
    EXPECT_FALSE(log.Contains("not valid JSON"));
    p.SetInt("coins", 3);
    EXPECT_TRUE(p.Flush()) << "kept in memory";
    // Flush reports success without writing and adds no second error to the one from loading.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.json" / "inside"));
}

}  // namespace
