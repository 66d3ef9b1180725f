// --check-content's presentation rules, through a copy of the shipped content with one thing
// broken at a time: a runner's controller that lost a parameter the code sets, a pause-menu
// sprite set with an empty entry, the countdown's burst made a world effect under the HUD's
// canvas, and a tile without its mesh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "game/GameTypes.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = std::string(HEXWAY_SOURCE_DIR) + "/content";

class PresentationRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameTypes();
        engine::Resources::Clear();
        fs::copy(kSource, content.path(), fs::copy_options::recursive);
    }
    void TearDown() override {
        engine::Resources::Clear();
        engine::Resources::SetContentRoot(kSource);
    }

    // Replaces `from` (which must be there) by `to` in a file of the copy.
    void Break(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = content.Read(file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
        text.replace(at, from.size(), to);
        content.Write(file, text);
    }

    int Check() { return engine::CheckContent(content.path()); }

    hexway_test::TempDir content;
};

TEST_F(PresentationRulesTest, TheShippedContentKeepsEveryRule) {
    engine::LogCapture log;
    EXPECT_EQ(Check(), 0);
}

TEST_F(PresentationRulesTest, EachBrokenPieceIsReportedWhereItIs) {
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // a piece of the error line
    };
    const Case cases[] = {
        {"controller", "anim/runner/Player.json", R"({ "name": "placing", "type": "Bool" },)", "",
         "lacks the Bool \"placing\" that PlayerController sets"},
        {"controller kind", "anim/runner/Enemy.json", R"({ "name": "win", "type": "Trigger" })",
         R"({ "name": "win", "type": "Bool" })",
         "has \"win\" as a Bool, but EnemyController sets a Trigger"},
        {"sprite set", "KUI/Pause/PauseSet2Pink.json", R"("KUI/Sprites/pause_pink_sound_off")",
         "null", "PauseSet2Pink.json: soundsOFF is an empty sprite"},
        {"effect", "scenes/main.json", R"("uiSpace": true, )", "",
         "HUD: Countdown/Burst: ParticleSystem under a canvas is not uiSpace"},
        {"mesh", "prefabs/hexagon.json", R"("mesh": "meshes/tile",)", "",
         "prefabs/hexagon.json: .: MeshRenderer has no mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Break(c.file, c.from, c.to);
    }
    engine::LogCapture log;
    EXPECT_GE(Check(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases)
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expected)) << c.what;
}

}  // namespace
