#pragma once
// A world with a screen-space canvas scaled from the 1080 x 1920 portrait reference, and helpers
// to add rectangles, images and buttons under it.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        Input::Reset();
        Input::SetScreenSize(540, 960);  // half the reference: scale factor 0.5
    }
    void TearDown() override { Input::Reset(); }

    World world;

    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject& o = world.CreateObject(name);
        o.AddComponent<RectTransform>();
        o.AddComponent<CanvasScaler>();
        auto& c = o.AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        c.Layout();
        return c;
    }
    // A rectangle of `size` reference pixels whose centre sits `pos` from its parent's centre.
    RectTransform& MakeRect(const std::string& name, Component& parent, glm::vec2 pos,
                            glm::vec2 size) {
        SceneObject& o = world.CreateObject(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    Image& MakeImage(const std::string& name, Component& parent, glm::vec2 pos, glm::vec2 size) {
        return MakeRect(name, parent, pos, size).gameObject().AddComponent<Image>();
    }
    Button& MakeButton(const std::string& name, Component& parent, glm::vec2 pos, glm::vec2 size) {
        Image& image = MakeImage(name, parent, pos, size);
        auto& b = image.gameObject().AddComponent<Button>();
        b.image = image;
        return b;
    }
    void Tap(glm::vec2 screen) {
        Input::Script().Tap(screen);
        world.Step(0.016f);
    }
};

}  // namespace engine::testing
