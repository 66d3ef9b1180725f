/*
 * Storage for the vibration events, which raisers and listeners share across the whole program.
 */
#include "game/feedback/VibrationEvents.h"

engine::Event<> VibrationEvents::OnSoft;
engine::Event<> VibrationEvents::OnMedium;
engine::Event<> VibrationEvents::OnHeavy;
engine::Event<> VibrationEvents::OnLoopStart;
engine::Event<> VibrationEvents::OnLoopStop;
