#pragma once
// Keys and controller buttons mapped onto the game's own controls: back opens and closes the
// pause menu as its button does, the A button taps (the popup's continue button when one shows),
// the left stick drags the floating joystick as a finger would.
#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace app {

// Escape, the phone's back button and Start: the pause button's own click, when one is shown;
// closes the menu when it is open.
void PressBack(engine::World& world);
// A tap on the continue button of a level popup, else at the middle of the screen.
void PressTap(engine::World& world);

// The stick as a finger on the floating joystick: pressed at the middle of the screen when the
// stick leaves its dead zone, moved by the stick's deflection in joystick radii, released when it
// comes back.
class PadSteering {
public:
    // `stick` -1 to 1 per axis, y up; `pointerBusy` when the mouse or a finger holds the pointer.
    void Update(engine::World& world, const glm::vec2& stick, bool pointerBusy);
    bool steering() const { return steering_; }

private:
    bool steering_ = false;
    glm::vec2 centre_{0.0f};  // pixels, origin bottom-left
    float radius_ = 1.0f;     // pixels of travel for a full deflection
};

}  // namespace app
