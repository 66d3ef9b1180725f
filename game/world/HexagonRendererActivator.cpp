/*
 * Asks the particle system on its own object to report its end, then answers that report by
 * enabling the hexagon's renderer. With no hexagon set, the report does nothing.
 */
#include "game/world/HexagonRendererActivator.h"

#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Hexagon.h"

void HexagonRendererActivator::OnEnable() {
    transform().SetRotation(glm::quat(1, 0, 0, 0));
}

void HexagonRendererActivator::Start() {
    if (auto* ps = GetComponent<engine::ParticleSystem>())
        ps->stopAction = engine::ParticleSystemStopAction::Callback;
}

void HexagonRendererActivator::OnParticleSystemStopped() {
    if (!hexagon) return;
    if (auto* r = hexagon->GetComponent<engine::MeshRenderer>()) r->SetEnabled(true);
}
