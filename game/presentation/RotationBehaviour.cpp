/*
 * Adds a small turn to the local rotation each frame, in proportion to elapsed game time.
 */
#include "game/presentation/RotationBehaviour.h"

#include "engine/Transform.h"
#include "engine/World.h"

void RotationBehaviour::Update() {
    engine::Transform& t = transform();
    // Multiplying on the right turns about the object's own axes; at 90 degrees per second a 0.02
    // s frame adds 1.8.
    t.SetLocalRotation(t.localRotation() *
                       engine::EulerToQuat(RotationSpeed * world().time().deltaTime));
}
