/*
 * Runs a float and a colour tween on one of two renderers that share a material, and checks that
 * the values move on that renderer's own instance while the asset and the other renderer keep
 * theirs.
 */
#include "engine/render/MaterialTweens.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

constexpr float kDt = 0.125f;

TEST(MaterialTweensTest, TileFadeAndColourTweenOnlyTheRenderersOwnMaterial) {
    World world;
    auto shared = std::make_shared<Material>("Tile");
    shared->SetFloat("_Fade", 1.0f);
    shared->SetColor(Color::White());
    auto& tile = world.CreateObject("tile").AddComponent<MeshRenderer>();
    tile.sharedMaterial = shared;
    auto& other = world.CreateObject("other").AddComponent<MeshRenderer>();
    other.sharedMaterial = shared;

    DOFloat(tile, "_Fade", 0.0f, 1.0f).SetEase(Ease::Linear);
    DOColor(tile, "_Color", Color::Black(), 1.0f).SetEase(Ease::Linear);
    world.Step(kDt);  // the tween's first frame shows its start
    // Four steps are 0.5 s of a 1 s linear tween, so both 1 to 0 runs stand at 0.5.
    world.StepFrames(4, kDt);
    EXPECT_NEAR(tile.material().GetFloat("_Fade"), 0.5f, 1e-4f);
    EXPECT_NEAR(tile.material().color().r, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 1.0f);
    EXPECT_EQ(other.material().color(), Color::White());

    EXPECT_EQ(world.tweens().Kill(tile), 2);  // tied to the renderer
    // Had the tweens lived on, these steps would have taken the fade to 0.
    world.StepFrames(4, kDt);
    EXPECT_NEAR(tile.material().GetFloat("_Fade"), 0.5f, 1e-4f);
}

}  // namespace
