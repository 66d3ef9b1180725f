#pragma once
// Game controllers as they are plugged in and out: the left stick of the first one, and rumble.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

struct _SDL_GameController;

namespace engine::sdl {

class Controllers {
public:
    Controllers();
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // SDL joystick device index / instance id, from the device events.
    void Added(int deviceIndex);
    void Removed(int32_t instanceId);

    // Left stick of the first controller: -1 to 1 on each axis, x right, y up; zero inside the
    // dead zone and when none is plugged in.
    glm::vec2 LeftStick() const;
    // Both motors of every controller that has them: strength 0-1 for `milliseconds`. False when
    // no controller rumbles.
    bool Rumble(float lowStrength, float highStrength, uint32_t milliseconds);
    size_t count() const { return pads_.size(); }

private:
    std::vector<_SDL_GameController*> pads_;
    bool ready_ = false;
};

}  // namespace engine::sdl
