// The floating joystick: centre where the finger lands, direction in radii clamped to 1, the two
// notifications, and inhibiting.
#include "game/characters/InputManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// The tests drive the joystick with a scripted finger, frame by frame, and compare its direction,
// the canvas's active flag and the image positions in pixels. The input state and the two
// notification lists are static and outlive a test's world, so Make resets the input before
// building the scene and the destructor resets it afterwards. On and Off count notifications in
// two globals that Make zeroes.
int g_on = 0, g_off = 0;
void On() {
    ++g_on;
}
void Off() {
    ++g_off;
}

class InputManagerTest : public ::testing::Test {
protected:
    // The manager's object stays inactive until its fields are set, because activation computes
    // the radius from them: 0.1 of the 1000 px width. The listeners are added last, since creation
    // replaces both lists and would drop them.
    void Make(bool visible) {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1000, 2000);
        g_on = g_off = 0;
        engine::SceneObject& canvasObject = world.CreateObject("InputCanvas");
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        background = &Image(canvasObject, "background");
        cursor = &Image(canvasObject, "cursor");
        canvasObject.SetActive(false);
        engine::SceneObject& o = world.CreateObject("InputManager");
        o.SetActive(false);
        input = &o.AddComponent<InputManager>();
        input->_joystickRelativeRadius = 0.1f;  // 100 px
        input->_joysickVisible = visible;
        input->InputCanvas = canvas;
        input->backgroundImage = background;
        input->cursorImage = cursor;
        o.SetActive(true);
        InputManager::JoystickOnEvt.Add(&On);
        InputManager::JoystickOffEvt.Add(&Off);
    }
    ~InputManagerTest() override { engine::Input::Reset(); }
    engine::Image& Image(engine::SceneObject& parent, const char* name) {
        engine::SceneObject& o = world.CreateObject(name, &parent.transform());
        o.AddComponent<engine::RectTransform>();
        return o.AddComponent<engine::Image>();
    }
    // The manager picks up scripted pointer events during a step, so a Press, Move or Release
    // needs a frame before its effect is checked. SetInhibit acts at once and needs none.
    void Frame() { world.Step(1.0f / 60.0f); }
    glm::vec2 Where(engine::Image* image) {
        const glm::vec3 p = image->transform().position();
        return {p.x, p.y};
    }
    engine::ScriptedPointer& pointer() { return engine::Input::Script(); }

    // Owns the objects behind the pointers below, which stay null until Make runs.
    engine::World world;
    InputManager* input = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Image* background = nullptr;
    engine::Image* cursor = nullptr;
};

// Recomputing from the new 500 px width would give 50 px.
TEST_F(InputManagerTest, RadiusIsFixedAtCreation) {
    Make(false);
    EXPECT_FLOAT_EQ(input->_joystickRadius, 100.0f);
    engine::Input::SetScreenSize(500, 1000);
    Frame();
    EXPECT_FLOAT_EQ(input->_joystickRadius, 100.0f);
}

TEST_F(InputManagerTest, DirectionTable) {
    Make(true);
    const glm::vec2 c(400, 600);
    pointer().Press(c);
    Frame();
    // The touch-down frame: engaged, no direction yet, graphic at the centre.
    EXPECT_TRUE(input->isJoystickInUse());
    EXPECT_EQ(input->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(g_on, 1);
    EXPECT_TRUE(canvas->gameObject().activeSelf());
    EXPECT_EQ(Where(background), c);
    EXPECT_EQ(Where(cursor), c);

    // Offset and knob are pixels from the centre; direction is in radii of 100 px.
    struct Case {
        glm::vec2 offset, direction, knob;
    };
    // Either component of a unit diagonal, about 0.707: the offset (-200, -200) is 2.83 radii
    // long, so it is clamped and the knob stops 70.7 px out on both axes.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{50, 50}, {0.5f, 0.5f}, {50, 50}},  // inside: not normalised
        {{300, 0}, {1, 0}, {100, 0}},        // 3 radii: clamped, knob at one radius
        {{100, 0}, {1, 0}, {100, 0}},        // exactly 1 stays
        {{-200, -200}, {-h, -h}, {-100 * h, -100 * h}},
        {{0, 0}, {0, 0}, {0, 0}},
    };
    // The finger stays down between rows, so the final zero row also shows that the direction
    // returns to zero from a deflected state.
    for (const Case& k : cases) {
        pointer().Move(c + k.offset);
        Frame();
        EXPECT_NEAR(input->Direction().x, k.direction.x, 1e-5f) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(input->Direction().y, k.direction.y, 1e-5f) << k.offset.x << "," << k.offset.y;
        EXPECT_NEAR(Where(cursor).x, c.x + k.knob.x, 1e-3f);
        EXPECT_NEAR(Where(cursor).y, c.y + k.knob.y, 1e-3f);
        EXPECT_EQ(Where(background), c);  // the centre does not follow the finger
    }

    // The last row left the direction at zero; deflecting again first makes the zero after the
    // release meaningful.
    pointer().Move(c + glm::vec2(30, 0));
    Frame();
    pointer().Release();
    Frame();
    EXPECT_FALSE(input->isJoystickInUse());
    EXPECT_EQ(input->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(g_off, 1);
    EXPECT_FALSE(canvas->gameObject().activeSelf());
}

TEST_F(InputManagerTest, InvisibleJoystickNeverShowsButReleaseHides) {
    Make(false);
    canvas->gameObject().SetActive(true);  // e.g. left on by the content
    pointer().Press({100, 100});
    Frame();
    EXPECT_TRUE(canvas->gameObject().activeSelf());  // not touched on engage
    pointer().Move({150, 100});
    Frame();
    EXPECT_NEAR(Where(cursor).x, 150.0f, 1e-3f);  // the knob moves even when hidden
    pointer().Release();
    Frame();
    EXPECT_FALSE(canvas->gameObject().activeSelf());
    // Lifting an inhibit shows the canvas only for a visible joystick, so here it stays hidden.
    input->SetInhibit(false);
    EXPECT_FALSE(canvas->gameObject().activeSelf());
}

// The off notification answers an engagement, so a touch that never engaged ends without one.
TEST_F(InputManagerTest, InhibitedTouchIsIgnoredAndItsReleaseSilent) {
    Make(true);
    input->SetInhibit(true);
    EXPECT_FALSE(canvas->gameObject().activeSelf());
    pointer().Press({100, 100});
    Frame();
    EXPECT_FALSE(input->isJoystickInUse());
    pointer().Move({300, 100});
    Frame();
    pointer().Release();
    Frame();
    EXPECT_EQ(g_on, 0);
    EXPECT_EQ(g_off, 0);
    EXPECT_EQ(input->Direction(), glm::vec2(0, 0));
}

// Code that inhibits the joystick cannot count on the off notification to learn that steering
// stopped: direction and canvas are cleared without it.
TEST_F(InputManagerTest, InhibitWhileSteeringStopsWithoutOffEvent) {
    Make(true);
    pointer().Press({100, 100});
    Frame();
    pointer().Move({150, 100});
    Frame();
    ASSERT_NEAR(input->Direction().x, 0.5f, 1e-5f);
    input->SetInhibit(true);
    EXPECT_FALSE(input->isJoystickInUse());
    EXPECT_EQ(input->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(g_off, 0);
    EXPECT_FALSE(canvas->gameObject().activeSelf());
}

// The centre is where the finger is when the inhibit ends, not where it first went down.
TEST_F(InputManagerTest, ReleasingInhibitWithAFingerDownEngagesThere) {
    Make(true);
    input->SetInhibit(true);
    pointer().Press({100, 100});
    Frame();
    pointer().Move({250, 300});
    Frame();
    input->SetInhibit(false);
    EXPECT_TRUE(input->isJoystickInUse());
    EXPECT_EQ(g_on, 1);
    EXPECT_EQ(input->_joystickCenter, glm::vec2(250, 300));
    EXPECT_EQ(Where(background), glm::vec2(250, 300));
    EXPECT_TRUE(canvas->gameObject().activeSelf());
    // 50 px right of the new centre is half a radius; measured from (100, 100) the offset would be
    // clamped to about 0.707 on both axes.
    pointer().Move({300, 300});
    Frame();
    EXPECT_NEAR(input->Direction().x, 0.5f, 1e-5f);
}

TEST_F(InputManagerTest, ReleasingInhibitWithNoFingerShowsTheCanvasIdle) {
    Make(true);
    input->SetInhibit(true);
    input->SetInhibit(false);
    EXPECT_FALSE(input->isJoystickInUse());
    EXPECT_TRUE(canvas->gameObject().activeSelf());
    EXPECT_EQ(g_on, 0);
}

// The object is active, so creation runs inside AddComponent and empties both lists. Listeners
// must therefore be added after the manager exists.
TEST_F(InputManagerTest, CreationReplacesTheNotificationLists) {
    Make(false);
    EXPECT_EQ(InputManager::JoystickOnEvt.Count(), 1);
    engine::SceneObject& o = world.CreateObject("another");
    o.AddComponent<InputManager>();
    EXPECT_EQ(InputManager::JoystickOnEvt.Count(), 0);
    EXPECT_EQ(InputManager::JoystickOffEvt.Count(), 0);
}

// Make is skipped because it would set a valid radius. The log capture has to exist before
// activation, which is when the radius is checked. Directions are measured in radii, so the
// replacement must be positive.
TEST_F(InputManagerTest, NonPositiveRadiusIsReportedAndReplaced) {
    engine::Input::Reset();
    engine::LogCapture log;
    engine::SceneObject& o = world.CreateObject("InputManager");
    o.SetActive(false);
    auto& bad = o.AddComponent<InputManager>();
    bad._joystickRelativeRadius = 0.0f;
    o.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "_joystickRelativeRadius"));
    EXPECT_GT(bad._joystickRadius, 0.0f);
}

}  // namespace
