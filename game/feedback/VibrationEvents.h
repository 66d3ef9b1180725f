#pragma once
// Vibration requests from game code, heard by the scene's VibrationManager if there is one. Game
// code never needs to know whether haptics exist or whether the player switched them off.
#include "engine/Event.h"

class VibrationEvents {
public:
    VibrationEvents() = delete;

    static engine::Event<> OnSoft;
    static engine::Event<> OnMedium;
    static engine::Event<> OnHeavy;
    static engine::Event<> OnLoopStart;
    static engine::Event<> OnLoopStop;

    static void Soft() { OnSoft.Raise(); }
    static void Medium() { OnMedium.Raise(); }
    static void Heavy() { OnHeavy.Raise(); }
    static void LoopStart() { OnLoopStart.Raise(); }
    static void LoopStop() { OnLoopStop.Raise(); }
};
