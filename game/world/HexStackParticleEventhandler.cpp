/*
 * Makes the effect on its own object report its end and answers the report with one Spawn() on the
 * spawner, if set.
 */
#include "game/world/HexStackParticleEventhandler.h"

#include "engine/particles/ParticleSystem.h"
#include "game/world/Spawner.h"

void HexStackParticleEventhandler::Start() {
    if (auto* ps = GetComponent<engine::ParticleSystem>())
        ps->stopAction = engine::ParticleSystemStopAction::Callback;
}

void HexStackParticleEventhandler::OnParticleSystemStopped() {
    if (spawner) spawner->Spawn();
}
