#include "game/world/CourseLayers.h"

#include "engine/Layers.h"
#include "engine/physics/Physics.h"

void CourseLayers::Declare() {
    using engine::Layers;
    Layers::Declare(kPlane, "Plane");
    Layers::Declare(kPlatform, "Platform");
    Layers::Declare(kBridge, "Bridge");
    Layers::Declare(kHexagon, "Hexagon");
    // Tiles, islands, bridges and the water are static and meet only runners, so static pairs
    // among them are never tested or reported as trigger overlaps. Bridges meet each other (their
    // adjustment volumes) but not the rest of the course.
    const int statics[] = {kPlane, kPlatform, kHexagon};
    for (int a : statics)
        for (int b : statics) engine::Physics::IgnoreLayerCollision(a, b, true);
    for (int a : statics) engine::Physics::IgnoreLayerCollision(a, kBridge, true);
}

uint32_t CourseLayers::GroundMask() {
    using engine::Layers;
    return Layers::Bit(kPlane) | Layers::Bit(kPlatform) | Layers::Bit(kBridge) |
           Layers::Bit(kHexagon);
}
