#pragma once
// The top-down picture of the running level (--map): water, islands in their theme colours,
// bridges, spawners, laid and bridge tiles, the finish, and each runner's trail in its colour.
// Until there is a renderer this is how a level is judged by eye; afterwards it stays a debugging
// picture.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class CharacterController;

namespace engine {
class World;
}

namespace game {

// Records where every runner goes during the race, a point each `interval` seconds.
class RunnerTrails : public engine::Component {
public:
    float interval = 0.1f;  // s of game time between points

    struct Trail {
        engine::Ref<CharacterController> runner;
        engine::Color color;
        std::vector<glm::vec3> points;
    };
    const std::vector<Trail>& Trails() const { return trails_; }
    void Clear() { trails_.clear(); }

    void Update() override;

private:
    std::vector<Trail> trails_;
    double next_ = 0.0;
    bool racing_ = false;
};

// Draws the level that is loaded in `world` into a PNG file; false (with one error line) when
// it cannot be written. `trails` may be null. `pixelsPerUnit` > 0.
bool WriteCourseMap(engine::World& world, const std::string& file, const RunnerTrails* trails,
                    float pixelsPerUnit = 8.0f);

}  // namespace game
