#include "game/core/CharacterDataBehaviour.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/GameManager.h"

void CharacterDataBehaviour::SetNewRandomizedName() {
    engine::TextMesh* label = PlayerName.Get();
    const std::vector<std::string>& names = GameManager::Instance()->Names;
    if (!label || names.empty()) return;
    label->text =
        names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

void CharacterDataBehaviour::SetNewRandomizedFlag() {
    engine::MeshRenderer* renderer = FlagRenderer.Get();
    if (!renderer || Flags.empty()) return;
    renderer->material().SetTexture(
        "_MainTex",
        Flags[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(Flags.size())))]);
}
