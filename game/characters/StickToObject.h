#pragma once
// Level-editing aid: drops its object onto the first surface below it on the chosen layers. Does
// nothing while the game plays; a level editor calls Snap().
#include <cstdint>

#include "engine/Component.h"

class StickToObject : public engine::Component {
public:
    uint32_t layerMask = 0;

    // Casts straight down without a length limit; on a hit, moves the object to the hit point.
    bool Snap();

    template <class B>
    static void Reflect(B& t) {
        t.Field("layerMask", &StickToObject::layerMask);
    }
};
