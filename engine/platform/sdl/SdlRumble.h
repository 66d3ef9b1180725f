#pragma once
// Haptics through a game controller's rumble motors, one row of strengths and duration per
// preset. Without a controller that rumbles the calls do nothing, as on a phone without haptics.
#include <cstdint>
#include <memory>

#include "engine/platform/Haptics.h"

namespace engine::sdl {

class Controllers;

struct RumbleStep {
    float low;   // low-frequency (heavy) motor, 0-1
    float high;  // high-frequency (light) motor, 0-1
    uint32_t milliseconds;
};

// The one table of preset strengths; the browser's vibration call reads the same durations.
RumbleStep RumbleFor(HapticPreset preset);

class RumbleHaptics : public Haptics {
public:
    explicit RumbleHaptics(std::shared_ptr<Controllers> controllers);
    void Play(HapticPreset preset) override;
    void Continuous(float intensity, float sharpness, float duration, HapticPreset fallback,
                    bool fullIntensity = true) override;
    void Stop() override;

private:
    std::shared_ptr<Controllers> controllers_;
};

}  // namespace engine::sdl
