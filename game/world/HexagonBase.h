#pragma once
// Common base of the laid tile and the bridge tile; lets code ask "is this a tile?".
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/particles/ParticleSystem.h"

class HexagonBase : public engine::Component {
protected:
    // The object of one of the tile's effects, remembered with the effect handle it was read
    // from: a tile switched off (a level's tiles go back to the pool by the thousand) switches
    // its effects' objects off without reading the effect components, which nothing else reads
    // while they are off.
    struct EffectObject {
        engine::Ref<engine::ParticleSystem> effect;
        engine::Ref<engine::SceneObject> object;
    };

    // As `if (effect) effect->gameObject().SetActive(false)`.
    static void SwitchOff(const engine::Ref<engine::ParticleSystem>& effect, EffectObject& seen) {
        if (!effect.Get()) return;
        // A component keeps its object for life, so a live effect's object is the one seen.
        if (!(seen.effect == effect)) {
            seen.effect = effect;
            seen.object = &effect->gameObject();
        }
        seen.object->SetActive(false);
    }
    // Asks the memory for the handle slots SwitchOff reads.
    static void PrefetchSwitchOff(const engine::Ref<engine::ParticleSystem>& effect,
                                  const EffectObject& seen) {
        effect.Prefetch();
        seen.object.Prefetch();
    }
};
