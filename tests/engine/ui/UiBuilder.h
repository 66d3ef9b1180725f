#pragma once
// Builds UI under a world's canvases for tests: canvases scaled from the 1080 x 1920 portrait
// reference, and rectangles, images, labels and buttons placed in reference pixels.
#include <string>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::testing {

class UiBuilder {
protected:
    virtual ~UiBuilder() = default;
    // The world the UI is built in.
    virtual World& UiWorld() = 0;

    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject& o = UiWorld().CreateObject(name);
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
        SceneObject& o = UiWorld().CreateObject(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    Image& MakeImage(const std::string& name, Component& parent, glm::vec2 pos, glm::vec2 size,
                     Color color = Color::White()) {
        Image& i = MakeRect(name, parent, pos, size).gameObject().AddComponent<Image>();
        i.color = color;
        return i;
    }
    Text& MakeText(const std::string& name, Component& parent, glm::vec2 pos, glm::vec2 size,
                   const std::string& text, float fontSize) {
        Text& t = MakeRect(name, parent, pos, size).gameObject().AddComponent<Text>();
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = TextAnchor::MiddleCenter;
        return t;
    }
    Button& MakeButton(const std::string& name, Component& parent, glm::vec2 pos, glm::vec2 size) {
        Image& image = MakeImage(name, parent, pos, size);
        auto& b = image.gameObject().AddComponent<Button>();
        b.image = image;
        return b;
    }
};

}  // namespace engine::testing
