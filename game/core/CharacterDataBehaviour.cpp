/*
 * Gives a runner a random name and flag by indexing lists held by the game manager and by this
 * component; if something needed is missing, the old name or flag stays.
 */
#include "game/core/CharacterDataBehaviour.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/GameManager.h"

void CharacterDataBehaviour::SetNewRandomizedName() {
    engine::TextMesh* label = PlayerName.Get();
    // Found, never made: a runner shown outside a race has no names to draw from.
    const GameManager* gm = world().FindObjectOfType<GameManager>(true);
    // An empty list must stop here, since a draw from it would have no valid index.
    if (!label || !gm || gm->Names.empty()) return;
    const std::vector<std::string>& names = gm->Names;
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
