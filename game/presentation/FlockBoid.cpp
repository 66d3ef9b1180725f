/*
 * Gives the sprite a gravity-free 2D body, kicks it once and then steers it by force alone. The
 * change from damped burst to homing is one-way, made in Update when the speed drops. The trigger
 * callback ends the flight in either phase.
 */
#include "game/presentation/FlockBoid.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

void FlockBoid::Start() {
    engine::Rigidbody2D& rb = gameObject().AddComponent<engine::Rigidbody2D>();
    rb.gravityScale = 0.0f;
    rb.drag = BurstDrag;
    // With Speed 2000 and InitialBurst 0.5 the impulse is 1000 along Direction.
    rb.AddForce(Direction * Speed * InitialBurst, engine::ForceMode2D::Impulse);
    _rb = rb;
}

void FlockBoid::Update() {
    engine::Rigidbody2D* rb = _rb.Get();
    if (!rb) return;
    if (!_goToTarget) {
        if (rb->speed() < kHomingSpeed) {
            _goToTarget = true;
            rb->drag = 0.0f;
        }
        return;
    }
    const engine::SceneObject* end = EndPoint.Get();
    if (!end) return;
    const glm::vec2 to = glm::vec2(end->transform().position()) - glm::vec2(transform().position());
    const float len = glm::length(to);
    // Dividing by the length makes the pull equally strong at any distance; at length 0 there is
    // no direction to divide out.
    if (len > 0.0f) rb->AddForce(to / len * Speed);
}

void FlockBoid::OnTriggerEnter2D(engine::Collider2D& other) {
    if (_arrived || &other.gameObject() != EndPoint.Get()) return;
    _arrived = true;
    world().Destroy(gameObject());
    OnBoidDestroy.Invoke();
}
