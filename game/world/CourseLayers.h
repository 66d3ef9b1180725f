#pragma once
// The course's physics layers. Content names them ("Plane", "Platform", "Bridge", "Hexagon");
// the numbers only need to be stable within a run, and stay clear of the engine's own layers.
#include <cstdint>

struct CourseLayers {
    static constexpr int kPlane = 8;     // the water surface
    static constexpr int kPlatform = 9;  // islands, the start and the finish platform
    static constexpr int kBridge = 10;   // pre-built bridges (their colliders under the tiles)
    static constexpr int kHexagon = 11;  // tiles: laid, carried, in piles and on bridges

    // Names the layers for content and sets the collision matrix among them. Call before any
    // content is read; calling again changes nothing.
    static void Declare();
    // Everything a runner can stand on or fall through to.
    static uint32_t GroundMask();
};
