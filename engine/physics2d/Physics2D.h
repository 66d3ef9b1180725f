#pragma once
// Settings of the 2D physics (shared by every world). Box2D limits how far a body may travel in
// one step (2 of its metres), so world units are scaled into Box2D's: the flocks fly in canvas
// pixels, hence 100 units to the metre by default. Set it before the first 2D body exists.
#include <glm/glm.hpp>

namespace engine {

class Physics2D {
public:
    static inline glm::vec2 gravity{0.0f, -9.81f};  // world units per second squared
    static inline float unitsPerMeter = 100.0f;
};

}  // namespace engine
