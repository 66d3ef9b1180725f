// The course's layers as the shipped content names them: every name resolves to the number the
// game's code tests for, and a misspelt name in a shipped part is one error naming file and field.
#include "game/world/CourseLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "game/GameTypes.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = HEXWAY_SOURCE_DIR "/content";

// Every string value of a "layer" key anywhere in the document, counted by name.
void CollectLayerNames(const engine::Json& j, std::map<std::string, int>& names) {
    // Objects and arrays are walked to any depth, and any other value ends the recursion. A part
    // whose root and one child both say "Bridge" adds 2 to that name; a layer given as a number is
    // not counted.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "layer" && it->is_string()) ++names[it->get<std::string>()];
            CollectLayerNames(*it, names);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) CollectLayerNames(e, names);
    }
}

class CourseLayersTest : public ::testing::Test {
protected:
    // The types are registered before any test loads content, because building a part needs its
    // component types to be known.
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
    }
    // Drops the templates and assets a test has loaded, so the next test starts without them. The
    // test's own world is a local variable and is already gone by then.
    void TearDown() override {
        engine::Resources::Clear();
        engine::Assets::Clear();
    }
};

// The check runs both ways: no name outside the table may appear in the content, and no name in
// the table may go unused.
TEST_F(CourseLayersTest, ShippedContentNamesOnlyTheCourseLayers) {
    const std::map<std::string, int> course = {{"Plane", CourseLayers::kPlane},
                                               {"Platform", CourseLayers::kPlatform},
                                               {"Bridge", CourseLayers::kBridge},
                                               {"Hexagon", CourseLayers::kHexagon}};
    std::map<std::string, int> used;
    for (const auto& e : fs::recursive_directory_iterator(kContent)) {
        if (e.path().extension() != ".json") continue;
        engine::Json doc;
        ASSERT_TRUE(engine::content::ParseFile(e.path(), e.path().string(), doc)) << e.path();
        CollectLayerNames(doc, used);
    }
    for (const auto& [name, count] : used) {
        SCOPED_TRACE(name);
        // This has to stop the test before the next line, since at() throws for a name that is not
        // in the table.
        ASSERT_EQ(course.count(name), 1u) << "named " << count << " times";
        EXPECT_EQ(engine::Layers::NameToLayer(name), course.at(name));
    }
    // Each course layer is authored somewhere: the game's code tests for all four.
    for (const auto& [name, layer] : course) EXPECT_EQ(used.count(name), 1u) << name;

    // The built parts carry those numbers.
    engine::Resources::SetContentRoot(kContent);
    engine::World world;
    // Paths are relative to the content root and carry no extension. Plane has no part here, so
    // its number is checked only through NameToLayer().
    const std::pair<const char*, int> parts[] = {{"levels/parts/bridge", CourseLayers::kBridge},
                                                 {"levels/parts/island", CourseLayers::kPlatform},
                                                 {"prefabs/hexagon", CourseLayers::kHexagon}};
    for (const auto& [path, layer] : parts) {
        const engine::SceneObject* part = engine::Resources::LoadTemplate(world, path);
        ASSERT_NE(part, nullptr) << path;
        EXPECT_EQ(part->layer, layer) << path;
    }
}

TEST_F(CourseLayersTest, MisspeltLayerInAShippedPartIsOneErrorNamingFileAndField) {
    hexway_test::TempDir dir;
    const fs::path root = dir.path() / "content";
    // The mistake is written into a temporary copy, so the shipped content that other tests read
    // stays as it is.
    fs::copy(kContent, root, fs::copy_options::recursive);
    const fs::path bridge = root / "levels/parts/bridge.json";
    std::string text = dir.Read("content/levels/parts/bridge.json");
    // The second "Bridge" layer is the deck's child collider.
    const std::string authored = "\"layer\": \"Bridge\"";
    const size_t first = text.find(authored);
    ASSERT_NE(first, std::string::npos);
    // Starting one character past the first match keeps the search from finding that same match
    // again.
    const size_t second = text.find(authored, first + 1);
    ASSERT_NE(second, std::string::npos);
    text.replace(second, authored.size(), "\"layer\": \"Brigde\"");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before CheckContent() reads it. Binary mode keeps the line ends as they were
    // read.
    std::ofstream(bridge, std::ios::binary) << text;

    // Has to be in place before the check runs, or its messages would be missed.
    engine::LogCapture log;
    EXPECT_GE(engine::CheckContent(root), 1);
    int named = 0;
    for (const engine::LogLine& line : log.Lines())
        if (line.text.find("Brigde") != std::string::npos) {
            ++named;
            EXPECT_EQ(line.level, engine::LogLevel::Error);
            // The text after the file name is the path inside the document. The child's index is
            // left open, so reordering the children does not break the test, but an error placed
            // on the root's own layer would fail it.
            EXPECT_NE(line.text.find("levels/parts/bridge.json: /children/"), std::string::npos)
                << line.text;
            EXPECT_NE(line.text.find("/layer: unknown layer \"Brigde\""), std::string::npos)
                << line.text;
        }
    // One mistake must give one message; a second line naming it, even a correct one, fails here.
    EXPECT_EQ(named, 1);
}

}  // namespace
