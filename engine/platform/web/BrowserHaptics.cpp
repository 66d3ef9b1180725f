#include "engine/platform/web/BrowserHaptics.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/SdlRumble.h"

// web/library_hexway.js: the page's vibration call. Before the first tap the browser refuses it;
// a tab in the background ignores it.
extern "C" void hexway_vibrate(int milliseconds);

namespace engine::web {

namespace {

// The longest pulse a continuous effect asks for, as on the pads (seconds).
constexpr float kMaxContinuousSeconds = 30.0f;

void Vibrate(int milliseconds) {
    hexway_vibrate(milliseconds);
}

}  // namespace

void BrowserHaptics::Play(HapticPreset preset) {
    const sdl::RumbleStep step = sdl::RumbleFor(preset);
    if (step.milliseconds > 0) Vibrate(static_cast<int>(step.milliseconds));
}

void BrowserHaptics::Continuous(float intensity, float, float duration, HapticPreset, bool) {
    if (!(duration > 0.0f) || !(intensity > 0.0f)) return;
    Vibrate(static_cast<int>(std::lround(std::min(duration, kMaxContinuousSeconds) * 1000.0f)));
}

void BrowserHaptics::Stop() {
    Vibrate(0);
}

}  // namespace engine::web
