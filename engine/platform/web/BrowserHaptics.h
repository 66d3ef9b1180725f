#pragma once
// Haptics in a phone's browser: the vibration call, one pulse per preset with the durations of
// the rumble table (engine/platform/sdl/SdlRumble.h). Browsers without vibration ignore it, and
// the call has no strength: a continuous effect is one pulse of its duration.
#include "engine/platform/Haptics.h"

namespace engine::web {

class BrowserHaptics : public Haptics {
public:
    void Play(HapticPreset preset) override;
    void Continuous(float intensity, float sharpness, float duration, HapticPreset fallback,
                    bool fullIntensity = true) override;
    void Stop() override;
};

}  // namespace engine::web
