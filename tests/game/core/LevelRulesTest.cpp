// The rules every level must keep, as --check-content applies them.
#include "game/core/LevelRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "game/GameTypes.h"
#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = std::string(HEXWAY_SOURCE_DIR) + "/content";

class LevelRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine::Resources::Clear();
        // The shipped parts (and the meshes and materials they draw with), so that test levels
        // are built the way the real ones are.
        for (const char* dir : {"levels/parts", "meshes", "materials"})
            fs::copy(kSource + "/" + dir, content.path() / dir,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        engine::Resources::SetContentRoot(content.path());
    }
    void TearDown() override { engine::Resources::Clear(); }

    std::vector<std::string> Check(const std::string& levelJson, int roster = 3) {
        // A file of its own per check: templates are built once per path.
        const std::string path = "levels/test_" + std::to_string(++checks_);
        content.Write(path + ".json", levelJson);
        engine::SceneObject* level = engine::Resources::LoadTemplate(world, path);
        if (!level) return {"did not load"};
        return game::CheckLevelRules(*level, path + ".json", roster);
    }
    bool Has(const std::vector<std::string>& lines, const std::string& fragment) {
        for (const auto& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    hexway_test::TempDir content;
    engine::World world;
    int checks_ = 0;
    bool made_ = [this] {
        fs::create_directories(content.path() / "levels/parts");
        return true;
    }();
};

// Start at z 0, finish at z 30, one bridge between them unless told otherwise.
std::string Course(const std::string& extraChildren = "", bool bridge = true) {
    std::string s = R"({ "name": "T", "components": { "Level": {} }, "children": [)";
    if (bridge)
        s += R"({ "template": "levels/parts/bridge", "position": [0, 0, 15],
                  "overrides": { "Handles/Start": { "position": [0, 0, -10.5] },
                                 "Handles/End": { "position": [0, 0, 10.5] } } },)";
    s += R"({ "template": "levels/parts/start_island", "position": [0, 0, 0] },
            { "template": "levels/parts/finish_island", "position": [0, 0, 30] })";
    s += extraChildren + "]}";
    return s;
}

TEST_F(LevelRulesTest, ShippedLevelsKeepEveryRule) {
    engine::Resources::SetContentRoot(kSource);
    engine::LogCapture log;
    EXPECT_EQ(game::CheckShippedLevels(), 0);
    for (const auto& l : log.Lines()) ADD_FAILURE() << l.text;
}

TEST_F(LevelRulesTest, AGoodCoursePasses) {
    // The bridge runs from z 4.5 on the start to z 25.5 inside the finish volume.
    auto lines = Check(Course());
    for (const auto& l : lines) ADD_FAILURE() << l;
}

TEST_F(LevelRulesTest, BrokenCoursesAreNamed) {
    struct Case {
        std::string json;
        int roster;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {Course(R"(,{ "template": "levels/parts/finish_island", "position": [30, 0, 30] })"), 3,
         "expected one FinalPlatform, found 2"},
        {Course(R"(,{ "template": "levels/parts/start_island", "position": [-30, 0, 0] })"), 3,
         "expected one StartPlatform, found 2"},
        {R"({ "name": "T", "children": [ { "template": "levels/parts/start_island" },
              { "template": "levels/parts/finish_island", "position": [0, 0, 30] } ] })",
         3, "expected one Level, found 0"},
        {Course(), 5, "4 opponent spawn points for 5 opponents"},
        {Course("", false), 3, "cannot be reached from the start over bridges"},
        {Course(
             R"(,{ "template": "levels/parts/bridge", "name": "Stray", "position": [40, 0, 15] })"),
         3, "bridge \"Stray\": its start is on no island"},
        // A bridge whose path is on no "Bridge" layer would never be paved.
        {Course(R"(,{ "name": "Bare", "position": [0, 0, 15],
                      "components": { "BoxCollider": { "size": [2, 0.2, 21], "isTrigger": true },
                                      "EditorBridgeBehaviour": { "StartHandle": "Bare/From",
                                                                 "EndHandle": "Bare/To" },
                                      "Bridge": {} },
                      "children": [ { "name": "From", "position": [0, 0, -10.5] },
                                    { "name": "To", "position": [0, 0, 10.5] } ] })",
                false),
         3, "bridge \"Bare\" has no collider on layer \"Bridge\""},
        // An island that only a stray bridge would join does not make a path.
        {Course(R"(,{ "template": "levels/parts/island", "position": [0, 0, 60] })", false), 3,
         "cannot be reached"},
    };
    for (const Case& c : cases) {
        auto lines = Check(c.json, c.roster);
        EXPECT_TRUE(Has(lines, c.fragment)) << c.fragment << "\n"
                                            << (lines.empty() ? "" : lines[0]);
        EXPECT_TRUE(Has(lines, "levels/test_")) << c.fragment;
    }
}

}  // namespace
