// Which way the game's folders depend (docs/architecture.md, "Folders inside game/"): the course
// and the runners reach the race through core/RaceState.h and the shared bases, never through the
// game manager or anything else of core/, directly or through another header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = HEXWAY_SOURCE_DIR;

// The core/ headers that world/ and characters/ may include: they include nothing of the game
// but each other.
const std::set<std::string> kSharedCore = {
    "game/core/EnemiesRoster.h", "game/core/PreserveInScenes.h", "game/core/RaceState.h",
    "game/core/Settings.h",      "game/core/Singleton.h",        "game/core/SingletonAsset.h",
    "game/core/Themes.h",
};

// The game headers a file includes by name ("game/..."), in order.
std::vector<std::string> GameIncludes(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    const std::string directive = "#include \"game/";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(directive, 0) != 0) continue;
        const size_t end = line.find('"', directive.size());
        if (end != std::string::npos) out.push_back(line.substr(10, end - 10));
    }
    return out;
}

bool InCore(const std::string& header) {
    return header.rfind("game/core/", 0) == 0;
}

// The first core/ header outside kSharedCore that `header` reaches through game headers, with the
// chain that leads to it, or "" when none. `seen` holds headers already found clean.
std::string ReachedCore(const fs::path& root, const std::string& header,
                        std::set<std::string>& seen, std::vector<std::string>& chain) {
    if (InCore(header) && kSharedCore.count(header) == 0) return header;
    if (!seen.insert(header).second) return "";
    for (const std::string& inc : GameIncludes(root / header)) {
        chain.push_back(inc);
        if (std::string found = ReachedCore(root, inc, seen, chain); !found.empty()) return found;
        chain.pop_back();
    }
    return "";
}

std::vector<std::string> SourcesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(kSource / folder)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".h" || ext == ".cpp")
            files.push_back(fs::relative(e.path(), kSource).generic_string());
    }
    return files;
}

TEST(GameFoldersTest, CourseAndRunnersReachNothingOfCoreButTheRaceStateAndSharedBases) {
    size_t checked = 0;
    for (const char* folder : {"game/world", "game/characters"}) {
        for (const std::string& file : SourcesUnder(folder)) {
            ++checked;
            std::set<std::string> seen;
            std::vector<std::string> chain;
            const std::string found = ReachedCore(kSource, file, seen, chain);
            std::string path = file;
            for (const std::string& step : chain) path += " -> " + step;
            EXPECT_EQ(found, "") << path;
        }
    }
    EXPECT_GT(checked, 20u) << "the folders were not found under " << kSource;
}

TEST(GameFoldersTest, SharedCoreHeadersIncludeNothingOfTheGameButEachOther) {
    for (const std::string& header : kSharedCore) {
        ASSERT_TRUE(fs::exists(kSource / header)) << header;
        for (const std::string& inc : GameIncludes(kSource / header))
            EXPECT_EQ(kSharedCore.count(inc), 1u) << header << " includes " << inc;
    }
}

// The check itself: a file of world/ that reaches the game manager through a header of its own
// and one of characters/ is caught with the chain that leads there; the race state is not.
TEST(GameFoldersTest, ACoreIncludeIsFoundThroughOtherHeaders) {
    hexway_test::TempDir dir;
    dir.Write("game/world/Tile.cpp", "#include \"game/world/Tile.h\"\n");
    dir.Write("game/world/Tile.h", "#pragma once\n#include \"game/characters/Runner.h\"\n");
    dir.Write("game/characters/Runner.h",
              "#pragma once\n#include <vector>\n#include \"game/core/GameManager.h\"\n");
    dir.Write("game/world/Pile.cpp", "#include \"game/core/RaceState.h\"\n");
    std::set<std::string> seen;
    std::vector<std::string> chain;
    EXPECT_EQ(ReachedCore(dir.path(), "game/world/Tile.cpp", seen, chain),
              "game/core/GameManager.h");
    EXPECT_EQ(chain, (std::vector<std::string>{"game/world/Tile.h", "game/characters/Runner.h",
                                               "game/core/GameManager.h"}));
    seen.clear();
    chain.clear();
    EXPECT_EQ(ReachedCore(dir.path(), "game/world/Pile.cpp", seen, chain), "");
}

}  // namespace
