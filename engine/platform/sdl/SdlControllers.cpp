#include "engine/platform/sdl/SdlControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
// A stick at rest reads a little off centre; below this fraction of full travel it is centred.
constexpr float kStickDeadZone = 0.2f;
constexpr float kAxisMax = 32767.0f;

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / kAxisMax, -1.0f,
                      1.0f);
}

Uint16 Motor(float strength) {
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}
}  // namespace

Controllers::Controllers() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Controllers::~Controllers() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Controllers::Added(int deviceIndex) {
    if (!ready_ || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // The device events of controllers already plugged in at start can repeat an open one.
    if (std::find(pads_.begin(), pads_.end(), pad) != pads_.end()) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads_.push_back(pad);
}

void Controllers::Removed(int32_t instanceId) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        SDL_Joystick* stick = SDL_GameControllerGetJoystick(*it);
        if (stick && SDL_JoystickInstanceID(stick) == instanceId) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            return;
        }
    }
}

glm::vec2 Controllers::LeftStick() const {
    if (pads_.empty()) return glm::vec2(0.0f);
    SDL_GameController* pad = pads_.front();
    // SDL's y axis points down the stick; the game's points up the screen.
    const glm::vec2 v(Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    const float length = glm::length(v);
    if (length <= kStickDeadZone) return glm::vec2(0.0f);
    // Rescaled so that travel starts at 0 just outside the dead zone and full travel stays 1.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v / length * scaled;
}

bool Controllers::Rumble(float lowStrength, float highStrength, uint32_t milliseconds) {
    bool any = false;
    for (SDL_GameController* pad : pads_)
        if (SDL_GameControllerRumble(pad, Motor(lowStrength), Motor(highStrength), milliseconds) ==
            0)
            any = true;
    return any;
}

}  // namespace engine::sdl
