/*
 * Copies the sprite template under the start point, gives each copy its target, speed and a random
 * heading and drag, and relays its arrival to the manager's own event. After that the sprites fly
 * by themselves; the manager keeps no list of them.
 */
#include "game/presentation/FlockManager.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "game/presentation/CosmeticRandom.h"
#include "game/presentation/FlockBoid.h"

void FlockManager::SpawnBoids() {
    engine::SceneObject* start = StartPoint.Get();
    const engine::SceneObject* source =
        Boid.empty() ? nullptr : engine::Resources::LoadTemplate(world(), Boid);
    if (!start || !source) {
        engine::Log::Error("FlockManager on \"" + gameObject().name + "\": " +
                           (!start ? "no StartPoint" : "no Boid template \"" + Boid + "\""));
        return;
    }
    int count = BoidCount;
    // Too large a count is reported and cut, so 1500 gives 1000 sprites; zero or a negative count
    // skips the loop.
    if (count > kMaxBoids) {
        engine::Log::Error("FlockManager on \"" + gameObject().name + "\": BoidCount " +
                           std::to_string(count) + " is over " + std::to_string(kMaxBoids));
        count = kMaxBoids;
    }
    engine::Ref<FlockManager> self(this);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& sprite = world().Instantiate(*source, &start->transform());
        sprite.transform().SetLocalPosition(glm::vec3(0.0f));
        FlockBoid* boid = sprite.GetComponent<FlockBoid>();
        if (!boid) {
            engine::Log::Error("FlockManager: template \"" + Boid + "\" has no FlockBoid");
            world().Destroy(sprite);
            // The copies share one template, so the first one without a FlockBoid ends the burst
            // instead of logging the same error for the rest.
            return;
        }
        // These fields must be filled before the sprite's Start runs, which reads the burst values
        // once for its impulse and drag.
        boid->EndPoint = EndPoint;
        boid->Speed = BoidSpeed;
        glm::vec2 d(CosmeticRandom::Range(-1.0f, 1.0f), CosmeticRandom::Range(-1.0f, 1.0f));
        // Both draws at 0 leave no direction; the sprite then bursts straight up.
        const float len = glm::length(d);
        boid->Direction = len > 0.0f ? d / len : glm::vec2(0.0f, 1.0f);
        boid->InitialBurst = InitialBurst;
        // With the defaults, a draw of 0.5 gives 5 + 0.5 * 3 = 6.5, so the sprites slow down at
        // different moments and the flock spreads out.
        boid->BurstDrag = BurstDrag + CosmeticRandom::Value() * BurstDragRandom;
        // The sprite's list dies with the sprite; the handle keeps a manager destroyed first
        // from being called.
        boid->OnBoidDestroy.AddListener([self] {
            if (FlockManager* m = self.Get()) m->OnBoidDestroy.Invoke();
        });
    }
}
