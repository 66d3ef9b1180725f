/*
 * Drives scripted mouse input through whole frames and checks what game code would read in each. A
 * test queues events with Input::Script(), and they take effect only when World::Step begins the
 * next frame, so each check follows a step. Input is static state shared by every test and every
 * World, so the fixture resets it on both sides of a test.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    World world;

    struct Frame {
        bool down, held, up;
    };
    // The braces fill Frame by position, so these calls must keep the order down, held, up.
    Frame Read() {
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
    }
};

TEST_F(InputTest, APressIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Input::Script().Press({100, 200});
    world.Step(0.016f);
    Frame f = Read();
    EXPECT_TRUE(f.down && f.held && !f.up);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
    // Reading twice in a frame gives the same answer.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::Script().Move({150, 260});
    world.Step(0.016f);
    f = Read();
    EXPECT_TRUE(!f.down && f.held && !f.up);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(150, 260));

    world.Step(0.016f);  // nothing queued: still held
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::Script().Release();
    world.Step(0.016f);
    f = Read();
    EXPECT_TRUE(!f.down && !f.held && f.up);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(150, 260));

    world.Step(0.016f);
    f = Read();
    EXPECT_TRUE(!f.down && !f.held && !f.up);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, ATapInOneFrameIsDownAndUpWithoutBeingHeld) {
    Input::Script().Tap({10, 20});
    world.Step(0.016f);
    const Frame f = Read();
    // Held tells the state after all of the frame's events, so a press and release together leave
    // it false while both edges still show.
    EXPECT_TRUE(f.down && !f.held && f.up);
    world.Step(0.016f);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// Records what it read each frame; queues a release while the frame runs.
class Reader : public Component {
public:
    std::vector<bool> held;
    bool releaseAtFrame2 = false;
    void Update() override {
        held.push_back(Input::GetMouseButton(0));
        // The push comes first, so size 2 means the second frame is running and has already read
        // the button as held.
        if (releaseAtFrame2 && held.size() == 2) Input::Script().Release();
    }
};

TEST_F(InputTest, EventsQueuedDuringAFrameCountFromTheNextOne) {
    auto& r = world.CreateObject("r").AddComponent<Reader>();
    r.releaseAtFrame2 = true;
    Input::Script().Press({1, 1});
    world.StepFrames(4, 0.016f);
    // The release queued in frame 2 shows from frame 3 on, not in the rest of frame 2.
    const std::vector<bool> expected = {true, true, false, false};
    EXPECT_EQ(r.held, expected);
}

TEST_F(InputTest, AButtonDoesNotStayHeldIntoANewWorld) {
    Input::Script().Press({1, 1});
    world.Step(0.016f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    {
        // No release is queued and the first world is still alive: the new world's first step
        // alone drops the held button.
        World other;
        other.Step(0.016f);
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
}

TEST_F(InputTest, ScreenSizeKeepsTheLastGoodValue) {
    EXPECT_EQ(Input::screenWidth(), 1080);
    EXPECT_EQ(Input::screenHeight(), 1920);
    Input::SetScreenSize(720, 1280);
    Input::SetScreenSize(0, 0);  // minimised
    EXPECT_EQ(Input::screenWidth(), 720);
    EXPECT_EQ(Input::screenHeight(), 1280);
}

}  // namespace
