/*
 * Turns vibration events into platform haptics. Impacts pass through the isVibrationOn switch,
 * which Start reads from the preferences and the click event flips in memory only. Loop requests
 * go around that switch, so a loop can be started and stopped in either state.
 */
#include "game/feedback/VibrationManager.h"

#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "game/feedback/VibrationEvents.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/PrintMachineHandler.h"

namespace {
// Used by the switch and the impacts so that their debug lines look alike; the loop logs through
// the engine instead.
void Say(const char* text) {
    PrintMachineHandler::Print(text, PrintMachineHandler::TYPE::DEBUG,
                               PrintMachineHandler::COLOR::YELLOW);
}
}  // namespace

void VibrationManager::OnEnable() {
    Listen(VibrationEvents::OnSoft, &VibrationManager::Soft);
    Listen(VibrationEvents::OnMedium, &VibrationManager::Medium);
    Listen(VibrationEvents::OnHeavy, &VibrationManager::Heavy);
    Listen(VibrationEvents::OnLoopStart, &VibrationManager::LoopStart);
    Listen(VibrationEvents::OnLoopStop, &VibrationManager::LoopStop);
    Listen(KUIActions::ClickVibrationAction, &VibrationManager::ChangeVibrationStatus);
}

void VibrationManager::Start() {
    // Only a stored 1 means on: 0 turns impacts off, and so would 2.
    isVibrationOn = engine::Platform::Prefs().GetInt("vibrationIsON", 1) == 1;
}

void VibrationManager::ChangeVibrationStatus() {
    Say("VIBRATION:CHANGE STATUS");
    // The flag is flipped, not read back from the preference, so the two agree only while each
    // change of the preference raises the event exactly once.
    isVibrationOn = !isVibrationOn;
}

void VibrationManager::Soft() {
    if (!isVibrationOn) return;
    Say("VIBRATION:SOFT");
    engine::Platform::Haptics().LightImpact();
}

void VibrationManager::Medium() {
    if (!isVibrationOn) return;
    Say("VIBRATION:MEDIUM");
    engine::Platform::Haptics().MediumImpact();
}

void VibrationManager::Heavy() {
    if (!isVibrationOn) return;
    Say("VIBRATION:HEAVY");
    engine::Platform::Haptics().HeavyImpact();
}

void VibrationManager::LoopStart() {
    // The loop ignores the switch: it is a deliberate effect that game code starts and stops.
    engine::Platform::Haptics().Continuous(loopIntensity, loopSharpness, loopDuration,
                                           engine::HapticPreset::HeavyImpact, true);
    engine::Log::Debug("<color=green>vibration loop START!</color>");
}

void VibrationManager::LoopStop() {
    engine::Log::Debug("<color=green>vibration loop STOP!</color>");
    engine::Platform::Haptics().Stop();
}
