#pragma once
// The flag and the display name shown over a runner; opponents draw both at random per level.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextMesh.h"

class CharacterDataBehaviour : public engine::Component {
public:
    // Variables.
    std::vector<std::shared_ptr<engine::Texture>> Flags;
    // References.
    engine::Ref<engine::MeshRenderer> FlagRenderer;
    engine::Ref<engine::TextMesh> PlayerName;

    // A name from the game manager's Names, uniformly at random.
    void SetNewRandomizedName();
    // "_MainTex" of the flag's own material becomes one of Flags, uniformly at random.
    void SetNewRandomizedFlag();

    template <class B>
    static void Reflect(B& t) {
        t.Field("Flags", &CharacterDataBehaviour::Flags);
        t.Field("FlagRenderer", &CharacterDataBehaviour::FlagRenderer);
        t.Field("PlayerName", &CharacterDataBehaviour::PlayerName);
        t.Method("SetNewRandomizedName", &CharacterDataBehaviour::SetNewRandomizedName);
        t.Method("SetNewRandomizedFlag", &CharacterDataBehaviour::SetNewRandomizedFlag);
    }
};
