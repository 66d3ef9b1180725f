#pragma once
// The root of a level template. Init turns a freshly loaded level into a race: theme colours,
// the runners placed and dressed, the ranking list, and the pre-built bridges paved with tiles.
#include "engine/Component.h"

class Level : public engine::Component {
public:
    // The scan window of the bridge stencil, in grid cells: x from -50 to 49, y from 0 to 139.
    static constexpr int kScanMinX = -50, kScanMaxX = 49, kScanMaxY = 139;

    void Init();

    template <class B>
    static void Reflect(B& t) {
        t.Method("Init", &Level::Init);
    }
};
