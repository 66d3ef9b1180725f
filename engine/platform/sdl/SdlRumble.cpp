#include "engine/platform/sdl/SdlRumble.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/SdlControllers.h"

namespace engine::sdl {

RumbleStep RumbleFor(HapticPreset preset) {
    // Short knocks: a phone's impact presets last 10-30 ms, but pad motors need longer to spin
    // up before they are felt at all.
    switch (preset) {
        case HapticPreset::LightImpact:
            return {0.0f, 0.35f, 40};
        case HapticPreset::MediumImpact:
            return {0.35f, 0.6f, 60};
        case HapticPreset::HeavyImpact:
            return {0.8f, 0.9f, 90};
        case HapticPreset::None:
            break;
    }
    return {0.0f, 0.0f, 0};
}

RumbleHaptics::RumbleHaptics(std::shared_ptr<Controllers> controllers)
    : controllers_(std::move(controllers)) {}

void RumbleHaptics::Play(HapticPreset preset) {
    const RumbleStep s = RumbleFor(preset);
    if (s.milliseconds > 0 && controllers_) controllers_->Rumble(s.low, s.high, s.milliseconds);
}

void RumbleHaptics::Continuous(float intensity, float sharpness, float duration, HapticPreset,
                               bool) {
    if (!controllers_ || !(duration > 0.0f)) return;
    // Pads have no sharpness control: sharp effects lean on the light motor, dull ones on the
    // heavy one.
    const float i = std::clamp(intensity, 0.0f, 1.0f);
    const float s = std::clamp(sharpness, 0.0f, 1.0f);
    const auto ms = static_cast<uint32_t>(std::lround(std::min(duration, 30.0f) * 1000.0f));
    controllers_->Rumble(i * (1.0f - s), i * s, ms);
}

void RumbleHaptics::Stop() {
    if (controllers_) controllers_->Rumble(0.0f, 0.0f, 0);
}

}  // namespace engine::sdl
