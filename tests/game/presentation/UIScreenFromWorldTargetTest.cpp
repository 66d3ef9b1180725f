// A UI element pinned over a world object.
#include "game/presentation/UIScreenFromWorldTarget.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// A 540 by 960 screen with a main camera and a label on a half-scale canvas. The pin starts
// without a target, so each test decides whether to give it one.
struct PinWorld {
    engine::World world;
    engine::Camera* cam = nullptr;
    engine::RectTransform* rect = nullptr;
    UIScreenFromWorldTarget* pin = nullptr;
    PinWorld() {
        engine::Input::SetScreenSize(540, 960);
        auto& camObject = world.CreateObject("Main Camera");
        camObject.tag = "MainCamera";
        cam = &camObject.AddComponent<engine::Camera>();
        auto& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>().scaleFactor = 0.5f;
        auto& label = world.CreateObject("Label", &canvas.transform());
        rect = &label.AddComponent<engine::RectTransform>();
        // A place other than the origin, so an element that is left alone can be told from one
        // that was reset to zero.
        rect->SetAnchoredPosition({11, 22});
        pin = &label.AddComponent<UIScreenFromWorldTarget>();
    }
};
}  // namespace

TEST(UIScreenFromWorldTargetTest, FollowsTheTargetsScreenPointInCanvasUnits) {
    PinWorld w;
    auto& runner = w.world.CreateObject("runner");
    runner.transform().SetPosition({2, 1, 10});
    w.pin->target = runner;
    w.pin->worldOffset = {0, 1, 0};
    w.pin->screenOffset = {5, -5, 0};
    w.world.Step(1.0f / 60.0f);
    // The runner's position (2, 1, 10) plus the world offset (0, 1, 0).
    const glm::vec3 p = w.cam->WorldToScreenPoint({2, 2, 10});
    // The screen point is measured from the screen's centre (270, 480) and divided by the scale
    // factor; the screen offset is added after that, in canvas units. A point 100 pixels right of
    // the centre gives 100 / 0.5 + 5 = 205.
    EXPECT_NEAR(w.rect->anchoredPosition.x, (p.x - 270.0f) / 0.5f + 5.0f, 1e-3f);
    EXPECT_NEAR(w.rect->anchoredPosition.y, (p.y - 480.0f) / 0.5f - 5.0f, 1e-3f);
    EXPECT_GT(w.rect->anchoredPosition.x, 0.0f);  // +x in the world is right on the screen
}

TEST(UIScreenFromWorldTargetTest, WithoutATargetTheElementStaysWhereItIs) {
    PinWorld w;
    w.world.StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(w.rect->anchoredPosition, glm::vec2(11, 22));
}
