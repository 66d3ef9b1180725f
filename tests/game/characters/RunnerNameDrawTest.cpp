// The name over a runner, as the bundled runner drawn by the GL backend shows it: in the label's
// colour above the runner, turned to the camera, and gone when the name is empty.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/content/Assets.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextMesh.h"
#include "game/GameTypes.h"
#include "tests/engine/gl/GlFixture.h"

namespace {

constexpr int kWidth = 270, kHeight = 480;

class RunnerNameDrawTest : public hexway_test::GlFixture {
protected:
    RunnerNameDrawTest() : GlFixture(kWidth, kHeight) {}
    void SetUp() override {
        GlFixture::SetUp();
        if (HasFatalFailure()) return;
        game::RegisterGameTypes();
        engine::SceneObject& eye = world->CreateObject("Main Camera");
        eye.tag = "MainCamera";
        camera = &eye.AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color(0.05f, 0.1f, 0.2f);
        // Behind and above the runner, as the race camera follows it.
        eye.transform().SetPosition({0.0f, 5.0f, -6.0f});
        eye.transform().LookAt({0.0f, 2.0f, 0.0f});
        const engine::SceneObject* runner =
            engine::Resources::LoadTemplate(*world, "prefabs/runner");
        ASSERT_NE(runner, nullptr);
        engine::SceneObject& copy = world->Instantiate(*runner);
        name = copy.GetComponentInChildren<engine::TextMesh>();
        ASSERT_NE(name, nullptr);
    }
    void TearDown() override {
        engine::Assets::Clear();
        GlFixture::TearDown();
    }
    // Near the label's own white (the runners wear colours; the water and sky are dark).
    static bool White(glm::vec4 p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; }

    engine::Camera* camera = nullptr;
    engine::TextMesh* name = nullptr;
};

TEST_P(RunnerNameDrawTest, TheNameDrawsInItsColourWhereItProjectsOverTheRunner) {
    name->text = "Robin";
    Draw();
    Draw();  // the label has turned to the camera
    const glm::vec3 at = camera->WorldToScreenPoint(name->transform().position());
    const glm::vec3 feet = camera->WorldToScreenPoint(glm::vec3(0.0f));
    ASSERT_GT(at.y, feet.y);
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    // Around the name, short of the white flag below it.
    auto around = [&] { return Find(White, x - 50, y - 10, x + 50, y + 12); };
    const hexway_test::PixelBox label = around();
    ASSERT_FALSE(label.empty());
    EXPECT_NEAR(label.center().x, at.x, 4.0f);
    EXPECT_NEAR(label.center().y, at.y, 5.0f);
    EXPECT_GT(label.width(), 2 * label.height());  // a word read across, not down

    name->text = "";
    Draw();
    EXPECT_TRUE(around().empty());
}

INSTANTIATE_TEST_SUITE_P(CoreAndEs, RunnerNameDrawTest, ::testing::Values(false, true),
                         hexway_test::GlDialectName);

}  // namespace
