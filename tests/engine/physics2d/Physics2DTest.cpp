// 2D bodies for the sprite flocks: impulse, drag, continuous force, gravity scale, speed beyond
// Box2D's per-step travel limit, and trigger enter delivered after the step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TriggerHandler2D.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Sixty of these steps make one second, so after StepFrames(60, kDt) a speed in units per second
// reads directly as the distance travelled.
constexpr float kDt = 1.0f / 60.0f;

class Catcher : public Component, public TriggerHandler2D {
public:
    int enters = 0;
    std::string last;
    bool destroyOnEnter = false;
    void OnTriggerEnter2D(Collider2D& other) override {
        ++enters;
        last = other.gameObject().name;
        // The sprite may be destroyed from inside its own hook; the count and the name are stored
        // first, while this component is certainly still there.
        if (destroyOnEnter) world().Destroy(gameObject());
    }
};

TEST(Physics2DTest, ImpulseThenDragSlowsTheBodyDown) {
    World w;
    SceneObject& s = w.CreateObject("sprite");
    auto& rb = s.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0.0f;
    rb.drag = 5.0f;
    // The direction (0.6, 0.8) has length 1, so the impulse is 2000 * 0.5 = 1000 and a body of
    // mass 1 reaches that speed at once, before a step has run.
    rb.AddForce(glm::vec2(0.6f, 0.8f) * 2000.0f * 0.5f, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.speed(), 1000.0f, 0.5f);  // mass 1
    w.Step(kDt);
    // One step divides the speed by 1 + 5/60, giving about 923. The position checks use this
    // damped speed too, so drag has to act before the body is moved: x is then about 9.23 and y
    // about 12.31.
    const float expected = 1000.0f / (1.0f + 5.0f * kDt);
    EXPECT_NEAR(rb.speed(), expected, 0.5f);
    EXPECT_NEAR(s.transform().position().x, 0.6f * expected * kDt, 0.05f);
    EXPECT_NEAR(s.transform().position().y, 0.8f * expected * kDt, 0.05f);
    int steps = 1;
    // The limit of 600 ends the loop if drag stops working. Counting starts at 1 because the step
    // above already damped the body once.
    while (rb.speed() >= 10.0f && steps < 600) {
        w.Step(kDt);
        ++steps;
    }
    // Damping by 1 / (1 + 5 / 60) per step takes about 57 steps from 1000 to 10.
    EXPECT_NEAR(steps, 57, 2);
    EXPECT_EQ(s.transform().position().z, 0.0f);
}

TEST(Physics2DTest, ContinuousForceAndGravityScale) {
    World w;
    SceneObject& s = w.CreateObject("sprite");
    auto& rb = s.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0.0f;
    for (int i = 0; i < 60; ++i) {
        // Each push adds 2000 / 60, about 33.3, to the speed, so 60 of them reach 2000.
        rb.AddForce({2000.0f, 0.0f});  // every frame, as homing sprites do
        w.Step(kDt);
    }
    EXPECT_NEAR(rb.velocity().x, 2000.0f, 1.0f);
    // The speed grows before the body moves in each step, so the sum is 2000 / 3600 * 1830, about
    // 1017, rather than the exact 1000; the tolerance of 20 leaves room for that.
    EXPECT_NEAR(s.transform().position().x, 1000.0f, 20.0f);

    SceneObject& f = w.CreateObject("falling");
    auto& fb = f.AddComponent<Rigidbody2D>();
    fb.gravityScale = 2.0f;
    w.StepFrames(60, kDt);
    EXPECT_NEAR(fb.velocity().y, 2.0f * Physics2D::gravity.y, 0.05f);
}

TEST(Physics2DTest, TriggerEnterReachesBothSidesOnceAfterTheStep) {
    World w;
    SceneObject& target = w.CreateObject("target");
    // The box reaches from x = 450 to 550. The sprite has radius 10 and moves 10 units a step, so
    // it arrives near x = 440, after about 44 steps: inside the second batch of 30.
    target.transform().SetPosition({500, 0, 0});
    auto& box = target.AddComponent<BoxCollider2D>();
    box.size = {100, 100};
    box.isTrigger = true;
    auto& targetCatch = target.AddComponent<Catcher>();

    SceneObject& s = w.CreateObject("sprite");
    s.AddComponent<CircleCollider2D>().radius = 10.0f;
    auto& rb = s.AddComponent<Rigidbody2D>();  // added after the collider, as the flock does
    rb.gravityScale = 0.0f;
    rb.SetVelocity({600, 0});
    auto& spriteCatch = s.AddComponent<Catcher>();
    spriteCatch.destroyOnEnter = true;
    // The sprite will be gone by the end, so the test asks this Ref whether it still exists;
    // spriteCatch must not be read after the arrival.
    Ref<SceneObject> sprite = &s;

    w.StepFrames(30, kDt);  // 300 units: not there yet
    EXPECT_EQ(targetCatch.enters, 0);
    w.StepFrames(30, kDt);
    EXPECT_EQ(targetCatch.enters, 1);
    // The target still gets its hook with the sprite's name, although the sprite destroys itself
    // in its own hook for the same contact.
    EXPECT_EQ(targetCatch.last, "sprite");
    EXPECT_FALSE(sprite);  // it destroyed itself on arrival
    w.StepFrames(10, kDt);
    EXPECT_EQ(targetCatch.enters, 1);
}

TEST(Physics2DTest, AUiSpriteMovesThroughItsRectangle) {
    World w;
    SceneObject& panel = w.CreateObject("panel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.sizeDelta = {1080, 1920};
    panel.transform().SetPosition({540, 960, 0});
    SceneObject& s = w.CreateObject("sprite", &panel.transform());
    auto& rect = s.AddComponent<RectTransform>();
    rect.SetAnchoredPosition({0, 0});
    auto& rb = s.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0.0f;
    rb.SetVelocity({300, 0});
    w.StepFrames(60, kDt);
    // What the canvas does before drawing: the rectangle places the sprite where the body is.
    rect.Apply();
    // The sprite starts at the panel's centre, x = 540, and one second at 300 takes it to 840.
    // Apply must take the body's movement into anchoredPosition instead of putting the sprite back
    // at 0.
    EXPECT_NEAR(s.transform().position().x, 840.0f, 1.0f);
    EXPECT_NEAR(rect.anchoredPosition.x, 300.0f, 1.0f);
    w.StepFrames(60, kDt);
    rect.Apply();
    // Another second adds 300 more, which shows that Apply neither stopped the body nor shifted
    // it.
    EXPECT_NEAR(s.transform().position().x, 1140.0f, 1.0f);
}

}  // namespace
