// The layer registry: the engine's own names, and the rules for the names a game declares.
#include "engine/Layers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"

using engine::Layers;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Layers no shipped part of the game declares, so that the cases hold in any test order.
constexpr int kFree = 29;
// The conflict cases spell this number out in an expected error text, so the two must change
// together.
constexpr int kOther = 30;

TEST(LayersTest, EngineNamesOnlyItsOwnLayers) {
    EXPECT_EQ(Layers::NameToLayer("Default"), Layers::kDefault);
    EXPECT_EQ(Layers::NameToLayer("UI"), Layers::kUI);
    EXPECT_EQ(Layers::LayerToName(Layers::kUI), "UI");
    // Failed lookups log nothing here and return a marker instead: -1 for a name, an empty string
    // for a layer.
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    // Out-of-range layers give an empty mask; a bare 1u << 32 would be undefined behaviour.
    EXPECT_EQ(Layers::Bit(32), 0u);
    EXPECT_EQ(Layers::Bit(-1), 0u);
}

TEST(LayersTest, DeclaredNamesResolveAndRedeclaringTheSamePairIsHarmless) {
    LogCapture log;
    ASSERT_TRUE(Layers::Declare(kFree, "Lanes"));
    ASSERT_TRUE(Layers::Declare(kFree, "Lanes"));
    EXPECT_EQ(Layers::NameToLayer("Lanes"), kFree);
    EXPECT_EQ(Layers::LayerToName(kFree), "Lanes");
    // An unknown name adds no bit and, as the count below shows, no error.
    EXPECT_EQ(Layers::GetMask({"Lanes", "UI", "NoSuchLayer"}), (1u << kFree) | (1u << Layers::kUI));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(LayersTest, ConflictingDeclarationsAreRefusedWithOneErrorEach) {
    // Declares its own layer instead of using the one from the test above, so it also passes when
    // run alone.
    ASSERT_TRUE(Layers::Declare(kOther, "Ramps"));
    struct Case {
        int layer;
        const char* name;
        const char* error;
    };
    // kFree + 2 is 31, the highest valid layer and still unnamed, so those rows can fail only
    // because of the name.
    const Case cases[] = {
        {kOther, "Slopes", "the layer is already \"Ramps\""},
        {kFree + 2, "Ramps", "the name is already layer 30"},
        {Layers::kUI, "Menus", "the layer is already \"UI\""},
        {32, "Sky", "layers are 0-31 with a name"},
        {-1, "Sky", "layers are 0-31 with a name"},
        {kFree + 2, "", "layers are 0-31 with a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + c.name);
        // A new capture for each case keeps the count at this declaration's own error.
        LogCapture log;
        EXPECT_FALSE(Layers::Declare(c.layer, c.name));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Lines()[0].text;
    }
    // The earlier declarations stand.
    EXPECT_EQ(Layers::NameToLayer("Ramps"), kOther);
    EXPECT_EQ(Layers::NameToLayer("Slopes"), -1);
    EXPECT_EQ(Layers::LayerToName(kFree + 2), "");
    EXPECT_EQ(Layers::NameToLayer("UI"), Layers::kUI);
}

}  // namespace
