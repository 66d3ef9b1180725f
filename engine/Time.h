#pragma once
// Clocks of the running world, in seconds. Read through World::time().
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0.0f;  // scaled time of this frame (the fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0.0f;  // real time of this frame
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1.0f;
    double time = 0.0;                  // scaled game time since start
    double unscaledTime = 0.0;          // real time since start
    double realtimeSinceStartup = 0.0;  // same clock as unscaledTime, named as games expect
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
