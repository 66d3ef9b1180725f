// The warm-up frame that compiles the first frame's shaders before the game needs them: every
// draw of it is drawn (a culled draw would compile nothing), its small picture and stand-in
// textures are of the kinds the game's are (the driver compiles per kind), and the game's next
// frame is the same picture as without it.
#include "engine/gl/GlWarmUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/gl/GlTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/core/CharacterDataBehaviour.h"
#include "tests/engine/gl/GlFixture.h"

using namespace engine;

namespace {

// Larger than the warm-up's small frame, so that it also makes the real picture's targets.
constexpr int kWidth = 120, kHeight = 200;

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

class GlWarmUpTest : public hexway_test::GlFixture {
protected:
    GlWarmUpTest() : GlFixture(kWidth, kHeight) {}
};

// Its own small frame is the last one drawn when the picture is no larger.
class GlWarmUpSmallTest : public hexway_test::GlFixture {
protected:
    GlWarmUpSmallTest() : GlFixture(kSide, kSide) {}
    static constexpr int kSide = 64;
};

TEST_P(GlWarmUpSmallTest, EveryMeshShaderAndTheFlagAreDrawnAndTheLitOneCastsShadows) {
    ASSERT_EQ(gl::WarmUpSide(kSide), kSide);
    gl::WarmUp(*backend, kSide, kSide);
    const gl::GlFrameStats& stats = backend->lastFrameStats();
    // Lit, lit out of every shadow (a laid tile), unlit, unlit and textured (a flag), water.
    EXPECT_EQ(stats.meshBatches, 5);
    EXPECT_EQ(stats.instances, 5);
    EXPECT_EQ(stats.shadowCasters, 1);
}

// The driver's programs depend on whether each side of a sampled texture (the picture's, in the
// present and resolve passes) is a power of two: the small frame's sides are of the same kind as
// the picture's, and never larger.
TEST(GlWarmUpSideTest, IsSmallAndAPowerOfTwoExactlyWhenThePicturesSideIsOne) {
    struct Case {
        int side, expected;
    };
    for (const Case& c : {Case{540, 72}, Case{960, 72}, Case{1080, 72}, Case{1920, 72},
                          Case{1024, 64}, Case{128, 64}, Case{64, 64}, Case{73, 72}, Case{72, 72},
                          Case{50, 50}, Case{32, 32}, Case{1, 1}}) {
        EXPECT_EQ(gl::WarmUpSide(c.side), c.expected) << c.side;
        EXPECT_EQ(PowerOfTwo(gl::WarmUpSide(c.side)), PowerOfTwo(c.side)) << c.side;
    }
}

// The flags the runners wear (the first frame's only textured surfaces) are of the stand-in
// flag's kind: a flag of another kind would have the game's first frame compile a program.
TEST(GlWarmUpContentTest, TheShippedFlagsAreTexturesOfTheStandInFlagsKind) {
    game::RegisterGameTypes();
    Resources::SetContentRoot(HEXWAY_SOURCE_DIR "/content");
    World world;
    const SceneObject* runner = Resources::LoadTemplate(world, "prefabs/runner");
    ASSERT_NE(runner, nullptr);
    const auto* data = runner->GetComponentInChildren<CharacterDataBehaviour>(true);
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->Flags.empty());
    for (const std::shared_ptr<Texture>& flag : data->Flags) {
        ASSERT_NE(flag, nullptr);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(gl::DecodePixels(*flag, rgba, w, h, error)) << flag->path << ": " << error;
        EXPECT_EQ(PowerOfTwo(w), PowerOfTwo(gl::kWarmUpFlagWidth)) << flag->path << " " << w;
        EXPECT_EQ(PowerOfTwo(h), PowerOfTwo(gl::kWarmUpFlagHeight)) << flag->path << " " << h;
    }
    Assets::Clear();
    Resources::Clear();
}

TEST_P(GlWarmUpTest, TheGamesNextFrameIsTheSamePictureAsWithoutIt) {
    SceneObject& eye = world->CreateObject("Main Camera");
    eye.AddComponent<Camera>().backgroundColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    eye.transform().SetPosition({0.0f, 6.0f, -5.0f});
    eye.transform().LookAt({0.0f, 0.0f, 0.0f});
    const char* shaders[] = {"Standard", "Unlit"};
    for (int i = 0; i < 2; ++i) {
        SceneObject& o = world->CreateObject("tile");
        o.transform().SetPosition({i == 0 ? -0.8f : 0.8f, 0.0f, 0.0f});
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::HexPrism(0.6f, 0.3f);
        r.sharedMaterial = std::make_shared<Material>(shaders[i]);
        r.sharedMaterial->SetColor(Color(0.9f, 0.5f, 0.2f, 1.0f));
    }
    Draw();
    Draw();
    const std::vector<uint8_t> before = pixels;
    gl::WarmUp(*backend, kWidth, kHeight);
    Draw();
    ASSERT_EQ(pixels.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != before[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(backend->lastFrameStats().meshBatches, 2);
}

INSTANTIATE_TEST_SUITE_P(CoreAndEs, GlWarmUpTest, ::testing::Values(false, true),
                         hexway_test::GlDialectName);
INSTANTIATE_TEST_SUITE_P(CoreAndEs, GlWarmUpSmallTest, ::testing::Values(false, true),
                         hexway_test::GlDialectName);

}  // namespace
