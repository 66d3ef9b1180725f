// Keys and controller on the shipped main scene: back opens and closes the pause menu through its
// own button, the A button's tap starts the race, the stick steers through the floating joystick.
#include "app/GameControls.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/characters/InputManager.h"
#include "game/core/GameManager.h"
#include "game/ui_kit/PauseManager.h"
#include "tests/game/support/MainSceneTest.h"

namespace {

using Status = GameManager::Status;

class GameControlsTest : public racetest::MainSceneTest {
protected:
    void BeforeLoad() override { KUI::PauseManager::opened = false; }
};

TEST_F(GameControlsTest, BackOpensAndClosesThePauseMenuAndATapStartsTheRace) {
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::WaitingForTap; }, 10.0f));
    app::PressTap(*world);
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 10.0f));

    app::PressBack(*world);
    EXPECT_TRUE(KUI::PauseManager::opened);
    world->StepFrames(30, kDt);
    app::PressBack(*world);
    EXPECT_FALSE(KUI::PauseManager::opened);
}

TEST_F(GameControlsTest, TheStickSteersThroughTheFloatingJoystick) {
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::WaitingForTap; }, 10.0f));
    app::PressTap(*world);
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 10.0f));
    InputManager* joystick = world->FindObjectOfType<InputManager>();
    ASSERT_NE(joystick, nullptr);

    app::PadSteering steering;
    // The mouse holding the pointer keeps the stick out.
    steering.Update(*world, {1.0f, 0.0f}, true);
    EXPECT_FALSE(steering.steering());

    for (int i = 0; i < 5; ++i) {
        steering.Update(*world, {0.0f, 0.5f}, false);
        world->Step(kDt);
    }
    EXPECT_TRUE(steering.steering());
    EXPECT_TRUE(joystick->isJoystickInUse());
    EXPECT_NEAR(joystick->Direction().x, 0.0f, 1e-4f);
    EXPECT_NEAR(joystick->Direction().y, 0.5f, 1e-4f);

    steering.Update(*world, {0.0f, 0.0f}, false);
    world->Step(kDt);
    EXPECT_FALSE(steering.steering());
    EXPECT_FALSE(joystick->isJoystickInUse());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
}

}  // namespace
