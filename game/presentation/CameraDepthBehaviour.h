#pragma once
// Asks the camera on its object for a scene depth texture: the water's shader reads it to draw a
// lighter band where the water meets an island or a tile.
#include "engine/Component.h"

class CameraDepthBehaviour : public engine::Component {
public:
    void Awake() override;

    template <class B>
    static void Reflect(B&) {}
};
