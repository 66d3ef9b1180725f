#include "game/world/FinalPlatform.h"

#include "engine/Random.h"

void FinalPlatform::Awake() {
    _renderer = GetComponent<engine::MeshRenderer>();
}

engine::Material* FinalPlatform::_material() const {
    return _renderer ? &_renderer->material() : nullptr;
}

void FinalPlatform::SetLightsOn(bool val) {
    for (const auto& light : lights)
        if (light) light->SetActive(val);
}

void FinalPlatform::PlayConfetti() {
    StartRoutine(ConfettiRoutine());
}

engine::Routine FinalPlatform::ConfettiRoutine() {
    // Copied so that an edit of the list during the show does not disturb it.
    const std::vector<engine::Ref<engine::ParticleSystem>> effects = confettiParticles;
    for (const auto& effect : effects) {
        co_await engine::WaitSeconds(engine::Random::Range(0.5f, 1.0f));
        if (effect) effect->Play();
    }
}
