#pragma once
// Bursts a flock of sprites out of `StartPoint` that then fly to `EndPoint` (the coins flying
// from a result popup to the coin counter). Each sprite that arrives raises OnBoidDestroy, so
// content can count coins in as they land.
#include <string>

#include "engine/Component.h"
#include "engine/InspectorEvent.h"
#include "engine/Ref.h"

#include "engine/SceneObject.h"

class FlockManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> StartPoint;  // parent and start of the sprites
    engine::Ref<engine::SceneObject> EndPoint;    // carries the 2D trigger that ends a flight
    std::string Boid;                             // content path of the sprite template
    // Sprites per burst, [0, kMaxBoids]: a burst is made in one frame.
    static constexpr int kMaxBoids = 1000;
    int BoidCount = 25;
    float BoidSpeed = 2000.0f;     // force scale, world units
    float InitialBurst = 0.5f;     // share of BoidSpeed for the opening impulse
    float BurstDrag = 5.0f;        // base drag per second during the burst
    float BurstDragRandom = 3.0f;  // random extra drag, [0, this]
    engine::InspectorEvent OnBoidDestroy;

    void SpawnBoids();

    template <class B>
    static void Reflect(B& t) {
        t.Field("StartPoint", &FlockManager::StartPoint)
            .Field("EndPoint", &FlockManager::EndPoint)
            .Field("Boid", &FlockManager::Boid)
            .Field("BoidCount", &FlockManager::BoidCount)
            .Field("BoidSpeed", &FlockManager::BoidSpeed)
            .Field("InitialBurst", &FlockManager::InitialBurst)
            .Field("BurstDrag", &FlockManager::BurstDrag)
            .Field("BurstDragRandom", &FlockManager::BurstDragRandom)
            .Field("OnBoidDestroy", &FlockManager::OnBoidDestroy);
        t.Method("SpawnBoids", &FlockManager::SpawnBoids);
    }
};
