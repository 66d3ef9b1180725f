#pragma once
// One sprite of a flock: it bursts out along `Direction`, and once the burst has slowed below
// kHomingSpeed it homes on `EndPoint` under a steady force until it enters the target's 2D
// trigger, where it is destroyed and raises OnBoidDestroy.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/InspectorEvent.h"
#include "engine/Ref.h"
#include "engine/physics2d/TriggerHandler2D.h"

#include "engine/SceneObject.h"
#include "engine/physics2d/Rigidbody2D.h"

class FlockBoid : public engine::Component, public engine::TriggerHandler2D {
public:
    // Below this speed (world units per second) the burst is over and the sprite homes.
    static constexpr float kHomingSpeed = 10.0f;

    engine::Ref<engine::SceneObject> EndPoint;
    glm::vec2 Direction{0.0f, 1.0f};  // unit length
    float Speed = 0.0f;               // force scale, world units
    float InitialBurst = 0.0f;        // share of Speed given as the opening impulse
    float BurstDrag = 0.0f;           // linear damping per second during the burst
    engine::InspectorEvent OnBoidDestroy;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool homing() const { return _goToTarget; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("EndPoint", &FlockBoid::EndPoint)
            .Field("Direction", &FlockBoid::Direction)
            .Field("Speed", &FlockBoid::Speed)
            .Field("InitialBurst", &FlockBoid::InitialBurst)
            .Field("BurstDrag", &FlockBoid::BurstDrag);
    }

private:
    engine::Ref<engine::Rigidbody2D> _rb;
    bool _goToTarget = false;
    bool _arrived = false;  // a second overlap before the deferred destroy must not count twice
};
