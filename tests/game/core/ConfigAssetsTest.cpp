// The race configuration assets: defaults of a fresh asset, and reading them from content.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "game/core/ConfigTypes.h"
#include "game/core/EnemiesRoster.h"
#include "game/core/Settings.h"
#include "game/core/Themes.h"
#include "tests/TempDir.h"

using namespace engine;

namespace {

// Pins the default values of the configuration records and checks how JSON content overrides them.
// The first test constructs the records directly; the others write a file below a temporary
// content root and load it by its path without the extension. Between them they cover an absent
// field, nested records in arrays, and a value of the wrong kind.
TEST(SettingsTest, FreshAssetDefaults) {
    const Settings s;
    EXPECT_EQ(s.LevelCompleteKUIDelay, 2);
    EXPECT_EQ(s.LevelLostKUIDelay, 1);
    EXPECT_EQ(s.StartingHexStackCardinality, 20);
    EXPECT_FLOAT_EQ(s.PlayerSpeed, 1.0f);
    EXPECT_EQ(s.PlayerColor, Color(0, 0, 0, 0));
    EXPECT_EQ(s.defaultHexColor, Color(1, 0, 0, 1));
    EXPECT_EQ(s.HexagonDisappearingTime, 2);
    EXPECT_EQ(s.bridgeRebuildTime, 5);
    EXPECT_FLOAT_EQ(s.bridgeHexagonDisappearingTime, 1.0f);
    const EnemyStats e;
    EXPECT_FLOAT_EQ(e.Aggressiveness, 0.5f);
    EXPECT_FLOAT_EQ(e.Dumbness, 0.5f);
    EXPECT_FLOAT_EQ(e.Chaos, 0.5f);
    EXPECT_EQ(e.color1, Color(0, 0, 0, 0));
}

// The content root and the loaded assets are static state that outlives a test, so they are set up
// and cleared around each one. Two tests write different contents to config/roster, and neither
// may see what the other loaded.
class ConfigContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterConfigTypes();
        Resources::SetContentRoot(dir.path());
    }
    void TearDown() override {
        Resources::Clear();
        Assets::Clear();
    }
    hexway_test::TempDir dir;
};

TEST_F(ConfigContentTest, FieldsAbsentFromTheFileKeepTheirDefaults) {
    dir.Write("config/settings.json", R"({ "type": "Settings", "PlayerSpeed": 4 })");
    auto s = Resources::Load<Settings>("config/settings");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->PlayerSpeed, 4.0f);
    EXPECT_EQ(s->LevelCompleteKUIDelay, 2);
    EXPECT_EQ(s->StartingHexStackCardinality, 20);
    EXPECT_EQ(s->defaultHexColor, Color::Red());
}

TEST_F(ConfigContentTest, ThemesAndRosterRecords) {
    dir.Write("config/themes.json", R"({ "type": "Themes", "themeArray": [
        { "colorGrad": ["#000000", "#FFFFFF"], "waterTone": "#204080" } ] })");
    // The second record is empty on purpose: defaults must apply per array element, not just to
    // the top-level asset.
    dir.Write("config/roster.json", R"({ "type": "EnemiesRoster", "enemies": [
        { "color1": [1, 0, 0, 1], "Chaos": 0 }, {} ] })");
    auto themes = Resources::Load<Themes>("config/themes");
    auto roster = Resources::Load<EnemiesRoster>("config/roster");
    ASSERT_NE(themes, nullptr);
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(themes->themeArray.size(), 1u);
    // Halfway between the black and white keys gives 0.5 in each colour channel; alpha is 1
    // because "#RRGGBB" carries none.
    EXPECT_EQ(themes->themeArray[0].colorGrad.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(themes->themeArray[0].waterTone, Color::FromBytes(0x20, 0x40, 0x80));
    ASSERT_EQ(roster->enemies.size(), 2u);
    // An explicit 0 must survive as a value. Only the fields left out, such as Dumbness here, fall
    // back to 0.5.
    EXPECT_FLOAT_EQ(roster->enemies[0].Chaos, 0.0f);
    EXPECT_FLOAT_EQ(roster->enemies[0].Dumbness, 0.5f);
    EXPECT_FLOAT_EQ(roster->enemies[1].Aggressiveness, 0.5f);
}

TEST_F(ConfigContentTest, AWrongValueNamesTheFieldOfTheRecord) {
    dir.Write("config/roster.json",
              R"({ "type": "EnemiesRoster", "enemies": [ {}, { "Chaos": "lots" } ] })");
    LogCapture log;
    // One bad field rejects the whole asset, so the caller gets null rather than a half-read
    // roster. The path in the message counts records from 0, hence /enemies/1 for the second.
    EXPECT_EQ(Resources::Load<EnemiesRoster>("config/roster"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "content/config/roster.json: /enemies/1/Chaos: "
                             "expected a number, got a string"));
}

}  // namespace
