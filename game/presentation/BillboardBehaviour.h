#pragma once
// Turns its object to face the screen after all per-frame updates: its forward becomes the main
// camera's forward and its up the camera's up, so flat content on it (a runner's name, a flag)
// reads straight on whatever the camera does.
#include "engine/Component.h"

class BillboardBehaviour : public engine::Component {
public:
    void LateUpdate() override;

    template <class B>
    static void Reflect(B&) {}
};
