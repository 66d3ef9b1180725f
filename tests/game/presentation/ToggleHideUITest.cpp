// The hide-UI button: hidden objects come back whole, and the button's own look returns.
#include "game/presentation/ToggleHideUI.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

TEST(ToggleHideUITest, TwoTogglesRestoreTheObjectsAndTheButtonsLook) {
    engine::World world;
    auto& panel = world.CreateObject("panel");
    auto& child = world.CreateObject("child", &panel.transform());
    auto& offChild = world.CreateObject("offChild", &panel.transform());
    offChild.SetActive(false);
    auto& button = world.CreateObject("button");
    auto& image = button.AddComponent<engine::Image>();
    auto& label = world.CreateObject("label", &button.transform()).AddComponent<engine::Text>();
    label.color = engine::Color::Black();
    auto& toggle = button.AddComponent<ToggleHideUI>();
    // The button's own object in the list is skipped, so it stays clickable.
    toggle.images = {panel, button};
    world.Step(1.0f / 60.0f);  // Start takes the image and the label

    toggle.Toggle();
    EXPECT_FALSE(toggle.state);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(child.activeSelf());
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(label.color.a, 0.0f);

    toggle.Toggle();
    EXPECT_TRUE(toggle.state);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_TRUE(offChild.activeSelf());  // showing reactivates every descendant
    EXPECT_EQ(image.color, engine::Color::White());
    EXPECT_EQ(label.color, engine::Color::Black());
}
