#pragma once
// Relay on a particle effect: asks its spawner to spawn when the effect ends.
#include "engine/Component.h"
#include "engine/Ref.h"

class Spawner;

class HexStackParticleEventhandler : public engine::Component {
public:
    engine::Ref<Spawner> spawner;

    void Start() override;
    void OnParticleSystemStopped();

    template <class B>
    static void Reflect(B& t) {
        t.Field("spawner", &HexStackParticleEventhandler::spawner)
            .Method("OnParticleSystemStopped",
                    &HexStackParticleEventhandler::OnParticleSystemStopped);
    }
};
