#pragma once
// Sits on a particle effect of a tile and switches the tile's renderer on when the effect ends,
// so a tile authored with a hidden renderer appears once its placement effect is over.
#include "engine/Component.h"
#include "engine/Ref.h"

class Hexagon;

class HexagonRendererActivator : public engine::Component {
public:
    engine::Ref<Hexagon> hexagon;

    void OnEnable() override;
    void Start() override;
    void OnParticleSystemStopped();

    template <class B>
    static void Reflect(B& t) {
        t.Field("hexagon", &HexagonRendererActivator::hexagon)
            .Method("OnParticleSystemStopped", &HexagonRendererActivator::OnParticleSystemStopped);
    }
};
