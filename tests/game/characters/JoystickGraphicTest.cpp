// The joystick graphic of the shipped main scene: hidden until the race releases the joystick,
// then a ring where the finger went down and a knob where it steers, drawn on a canvas of its
// own that never catches the pointer.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "game/characters/InputManager.h"
#include "game/core/GameManager.h"
#include "tests/game/support/MainSceneTest.h"

namespace {

using Status = GameManager::Status;

class JoystickGraphicTest : public racetest::MainSceneTest {
protected:
    void BeforeLoad() override { engine::Input::SetScreenSize(540, 960); }
    // The joystick canvas's items in the last frame drawn, or nullptr when it was not drawn.
    const engine::CanvasFrame* JoystickFrame() {
        engine::NullRenderBackend& b = engine::Graphics::NullBackend();
        b.Clear();
        Frame();
        for (const engine::CanvasFrame& f : b.canvases)
            if (f.canvas == "JoystickCanvas") return &f;
        return nullptr;
    }
    static glm::vec2 Centre(const engine::UiDraw& d) {
        return {d.rect.x + d.rect.z * 0.5f, d.rect.y + d.rect.w * 0.5f};
    }
};

TEST_F(JoystickGraphicTest, TheRingStaysWhereTheFingerWentDownAndTheKnobFollowsIt) {
    InputManager* input = InputManager::Instance();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->_joysickVisible);
    ASSERT_TRUE(
        RunUntil([] { return GameManager::Instance()->status == Status::WaitingForTap; }, 10.0f));
    EXPECT_EQ(JoystickFrame(), nullptr);  // hidden before the race
    engine::Input::Script().Tap({270, 480});
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->status == Status::Playing; }, 10.0f));

    const glm::vec2 down(200, 300);
    engine::Input::Script().Press(down);
    Frame();
    engine::Input::Script().Move(down + glm::vec2(400, 0));  // far past the ring: held to its edge
    const engine::CanvasFrame* f = JoystickFrame();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->draws.size(), 2u);
    const engine::UiDraw& ring = f->draws[0];
    const engine::UiDraw& knob = f->draws[1];
    ASSERT_NE(ring.sprite, nullptr);
    ASSERT_NE(knob.sprite, nullptr);
    EXPECT_NEAR(Centre(ring).x, down.x, 0.5f);
    EXPECT_NEAR(Centre(ring).y, down.y, 0.5f);
    const float radius = input->_joystickRadius;
    EXPECT_NEAR(Centre(knob).x, down.x + radius, 0.5f);
    EXPECT_NEAR(Centre(knob).y, down.y, 0.5f);
    EXPECT_NEAR(ring.rect.z, 2.0f * radius, 1.0f);  // the knob stops at the ring's edge
    EXPECT_GT(ring.rect.z, knob.rect.z);

    // See-through, and never in the pointer's way.
    EXPECT_LT(ring.color.a, 1.0f);
    EXPECT_FALSE(input->backgroundImage->raycastTarget);
    EXPECT_FALSE(input->cursorImage->raycastTarget);

    engine::Input::Script().Release();
    EXPECT_EQ(JoystickFrame(), nullptr);
}

}  // namespace
