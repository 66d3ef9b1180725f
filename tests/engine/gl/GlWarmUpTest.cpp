// The warm-up frame that compiles the first frame's shaders before the game needs them: every
// draw of it is drawn (a culled draw would compile nothing), and the game's next frame is the same
// picture as without it.
#include "engine/gl/GlWarmUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/gl/GlFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 120, kHeight = 200;

class GlWarmUpTest : public hexway_test::GlFixture {
protected:
    GlWarmUpTest() : GlFixture(kWidth, kHeight) {}
};

TEST_P(GlWarmUpTest, EveryMeshShaderAndTheTexturedOneAreDrawnAndTheLitOnesCastShadows) {
    gl::WarmUp(*backend, kWidth, kHeight);
    const gl::GlFrameStats& stats = backend->lastFrameStats();
    // Lit, lit out of every shadow (a laid tile), lit and textured (a flag), unlit, water.
    EXPECT_EQ(stats.meshBatches, 5);
    EXPECT_EQ(stats.instances, 5);
    EXPECT_EQ(stats.shadowCasters, 2);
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

}  // namespace
