// Keys and controller on the shipped main scene: back opens and closes the pause menu through its
// own button, the A button's tap starts the race, the stick steers through the floating joystick.
#include "app/GameControls.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/characters/InputManager.h"
#include "game/core/GameManager.h"
#include "game/ui_kit/PauseManager.h"
#include "tests/game/core/RaceLoop.h"

namespace {

using Status = GameManager::Status;
constexpr float kDt = 1.0f / 60.0f;

class GameControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        racetest::FreshGameServices();
        world = std::make_unique<engine::World>();
        engine::InstallSceneBuilder(*world);
        ASSERT_TRUE(engine::LoadScene(*world, "main"));
        KUI::PauseManager::opened = false;
    }
    void TearDown() override {
        world.reset();
        engine::Resources::Clear();
        engine::Input::Reset();
        engine::Platform::Reset();
    }
    template <class F>
    bool RunUntil(F done, float seconds) {
        const double end = world->time().time + seconds;
        while (!done()) {
            if (world->time().time > end) return false;
            world->Step(kDt);
        }
        return true;
    }
    GameManager& gm() { return *GameManager::Instance(); }
    std::unique_ptr<engine::World> world;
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
