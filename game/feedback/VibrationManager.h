#pragma once
// Plays the haptics for VibrationEvents. Impacts only while vibration is on: the flag starts from
// the preference "vibrationIsON" (missing counts as on) and flips with every press of the pause
// menu's vibration button, which stores the preference itself.
#include "engine/Component.h"

class VibrationManager : public engine::Component {
public:
    float vibrationInterval = 0.2f;  // seconds; kept for content, no behaviour reads it
    float loopIntensity = 0.5f;      // 0-1
    float loopSharpness = 0.75f;     // 0-1
    float loopDuration = 1.0f;       // seconds
    bool isVibrationOn = true;       // replaced from the preference before the first frame

    void OnEnable() override;
    void Start() override;

    void ChangeVibrationStatus();

    template <class B>
    static void Reflect(B& t) {
        t.Field("vibrationInterval", &VibrationManager::vibrationInterval);
        t.Field("loopIntensity", &VibrationManager::loopIntensity);
        t.Field("loopSharpness", &VibrationManager::loopSharpness);
        t.Field("loopDuration", &VibrationManager::loopDuration);
        t.Field("isVibrationOn", &VibrationManager::isVibrationOn);
    }

private:
    void Soft();
    void Medium();
    void Heavy();
    void LoopStart();
    void LoopStop();
};
