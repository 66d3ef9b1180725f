#pragma once
// The haptics service: impact presets, a continuous effect and its stop. NullHaptics records the
// calls (headless runs and tests); a device backend drives a controller's or phone's rumble.
#include <string>
#include <vector>

namespace engine {

enum class HapticPreset { None, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    void LightImpact() { Play(HapticPreset::LightImpact); }
    void MediumImpact() { Play(HapticPreset::MediumImpact); }
    void HeavyImpact() { Play(HapticPreset::HeavyImpact); }
    // A continuous effect: intensity and sharpness 0-1, duration in seconds. Devices without
    // continuous haptics play `fallback` instead (at full intensity when `fullIntensity`).
    virtual void Continuous(float intensity, float sharpness, float duration, HapticPreset fallback,
                            bool fullIntensity = true) = 0;
    // Stops the continuous effect.
    virtual void Stop() = 0;
};

class NullHaptics : public Haptics {
public:
    enum class Kind { Impact, Continuous, Stop };
    struct Call {
        Kind kind;
        HapticPreset preset = HapticPreset::None;  // the impact, or the continuous fallback
        float intensity = 0.0f;
        float sharpness = 0.0f;
        float duration = 0.0f;
        bool fullIntensity = false;
    };
    void Play(HapticPreset preset) override { calls.push_back({Kind::Impact, preset}); }
    void Continuous(float intensity, float sharpness, float duration, HapticPreset fallback,
                    bool fullIntensity = true) override {
        calls.push_back(
            {Kind::Continuous, fallback, intensity, sharpness, duration, fullIntensity});
    }
    void Stop() override { calls.push_back({Kind::Stop}); }

    std::vector<Call> calls;
};

}  // namespace engine
