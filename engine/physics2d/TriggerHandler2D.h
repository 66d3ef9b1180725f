#pragma once
// Components that want to hear of 2D trigger overlaps implement this next to Component:
//     class FlockBoid : public engine::Component, public engine::TriggerHandler2D { ... };
// After each 2D physics step the engine calls OnTriggerEnter2D on every such enabled component
// of both objects of a pair that began to overlap, with the other pair member's collider.
namespace engine {

class Collider2D;

class TriggerHandler2D {
public:
    virtual ~TriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;
};

}  // namespace engine
