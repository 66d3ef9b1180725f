// Finding the content root, path safety and text resources.
#include "engine/content/Resources.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// These tests run the static Resources interface against small file trees in a temporary
// directory, and check its loader table by extension. The first only asks where content would be
// found from an executable's path. The second sets the content root, which is shared state, so it
// must set it again before it ends.
TEST(ResourcesTest, ContentRootNextToTheExecutableOrInTheInstallPrefix) {
    hexway_test::TempDir dir;
    dir.Write("prefix/bin/hexway", "");
    EXPECT_EQ(Resources::FindContentRoot(dir.path() / "prefix/bin/hexway", "hexway"), fs::path());
    dir.Write("prefix/share/hexway/content/scenes/main.json", "{}");
    EXPECT_EQ(Resources::FindContentRoot(dir.path() / "prefix/bin/hexway", "hexway"),
              fs::weakly_canonical(dir.path() / "prefix/share/hexway/content"));
    // The share tree from the step above still exists, so both candidates are present and the
    // result shows their order.
    dir.Write("prefix/bin/content/scenes/main.json", "{}");
    EXPECT_EQ(Resources::FindContentRoot(dir.path() / "prefix/bin/hexway", "hexway"),
              fs::weakly_canonical(dir.path() / "prefix/bin/content"))
        << "content next to the executable comes first";
}

TEST(ResourcesTest, TextResourcesByPathAndNothingOutsideTheRoot) {
    hexway_test::TempDir dir;
    dir.Write("content/gamertags.txt", "Ann\nBo\n");
    dir.Write("secret.txt", "no");
    Resources::SetContentRoot(dir.path() / "content");
    EXPECT_EQ(Resources::LoadText("gamertags"), std::optional<std::string>("Ann\nBo\n"));
    EXPECT_EQ(Resources::LoadText("gamertags.txt"), std::optional<std::string>("Ann\nBo\n"));
    // Capture starts after the successful loads, so the count of 3 covers just the three failing
    // ones below.
    LogCapture log;
    // The file secret.txt does exist one level above the root, so nullopt here means refusal, not
    // absence.
    EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
    EXPECT_EQ(Resources::LoadText((dir.path() / "secret.txt").string()), std::nullopt);
    EXPECT_EQ(Resources::LoadText("none"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "content/none: no such text resource"));
    Resources::SetContentRoot("content");
}

TEST(ResourcesTest, LoaderExtensionsMatchWithOrWithoutTheDotInAnyCase) {
    Resources::RegisterLoader("hexwaytest", [](const std::filesystem::path&, std::string&) {
        return std::shared_ptr<Asset>();
    });
    for (const char* ext : {"hexwaytest", ".hexwaytest", ".HexwayTest"}) {
        SCOPED_TRACE(ext);
        EXPECT_TRUE(Resources::HasLoader(ext));
    }
    // One letter short of the registered name: a prefix is not a match.
    EXPECT_FALSE(Resources::HasLoader("hexwaytes"));
}

}  // namespace
