#pragma once
// The finish island: the finish volume (a child tagged "Finish"), the three podium places, the
// lights switched on when the player finishes and the confetti played one after another.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class FinalPlatform : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> lights;
    engine::Ref<engine::SceneObject> firstPlace;
    engine::Ref<engine::SceneObject> secondPlace;
    engine::Ref<engine::SceneObject> thirdPlace;
    engine::Ref<engine::MeshRenderer> _renderer;
    std::vector<engine::Ref<engine::ParticleSystem>> confettiParticles;

    engine::Material* _material() const;

    void Awake() override;
    void SetLightsOn(bool val);
    void PlayConfetti();
    engine::Routine ConfettiRoutine();

    template <class B>
    static void Reflect(B& t) {
        t.Field("lights", &FinalPlatform::lights)
            .Field("firstPlace", &FinalPlatform::firstPlace)
            .Field("secondPlace", &FinalPlatform::secondPlace)
            .Field("thirdPlace", &FinalPlatform::thirdPlace)
            .Field("confettiParticles", &FinalPlatform::confettiParticles)
            .Method("SetLightsOn", &FinalPlatform::SetLightsOn)
            .Method("PlayConfetti", &FinalPlatform::PlayConfetti);
    }
};
