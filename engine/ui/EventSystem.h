#pragma once
// Turns the primary pointer into UI presses and clicks. Each frame: on a press, the topmost
// element under the pointer that catches rays is found (highest canvas sortingOrder first, then
// the last drawn); the Button on it or above it is pressed. On the release, if the pointer is
// still over that same button, it is clicked. An element without a button above it swallows the
// press (a dimming panel keeps taps off the buttons beneath it).
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Button;
class Graphic;

class EventSystem : public Component {
public:
    // The first enabled event system in the current world.
    static EventSystem* current();
    // Graphics under a screen point in the current world, topmost first.
    static std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint);
    // The button a press at this point reaches, or nullptr.
    static Button* ButtonAt(const glm::vec2& screenPoint);
    // Whether the pointer is over an element that catches rays.
    static bool IsPointerOverGameObject();
    // Clicks a button directly, as a tap on it would (tests, the bot); false when it is not
    // interactable.
    static bool Click(Button& button);

    void Update() override;
    void OnDisable() override;

private:
    Ref<Button> pressed_;
};

}  // namespace engine
