/*
 * Runs tweens of fill, alpha, position and colour side by side on one object and checks that each
 * lands on its target.
 */
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// A power of two, so the steps add up without rounding: four make exactly the 0.5 s of a tween.
constexpr float kDt = 0.125f;

TEST(UiTweensTest, FillFadeAlphaAndPositionReachTheirEnds) {
    World world;
    SceneObject& o = world.CreateObject("bar");
    auto& rt = o.AddComponent<RectTransform>();
    auto& image = o.AddComponent<Image>();
    auto& group = o.AddComponent<CanvasGroup>();
    image.type = ImageType::Filled;
    image.fillAmount = 0.0f;
    DOFillAmount(image, 0.75f, 0.5f);
    DOFade(image, 0.25f, 0.5f);
    DOFade(group, 0.0f, 0.5f);
    DOAnchorPos(rt, {10.0f, 20.0f}, 0.5f);
    // 1.25 s runs well past the end, so the values must also stay put afterwards.
    world.StepFrames(10, kDt);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    EXPECT_FLOAT_EQ(image.color.r, 1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(rt.anchoredPosition, glm::vec2(10.0f, 20.0f));
    DOColor(image, Color::Red(), 0.5f);
    world.StepFrames(10, kDt);
    EXPECT_EQ(image.color, Color::Red());
}

}  // namespace
