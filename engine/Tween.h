#pragma once
// The tween engine: properties animated over a duration with an easing curve, sequences of
// tweens placed on a timeline, delays, loops, scaled or real-time update, callbacks, kills.
//
// Tweens are owned by the world's `Tweens`; code holds a `Tween` handle (an id), which stays safe
// to use after the tween has ended (every call then does nothing). A tween with a target object
// dies quietly (no callbacks) once that object is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Ease.h"
#include "engine/Ref.h"

namespace engine {

class Tweens;
class Transform;

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;
    Tween(Tweens* owner, uint64_t id) : owner_(owner), id_(id) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` plays in all (-1 = forever); Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: advances with real time, whatever the time scale.
    Tween& SetUpdate(bool realTime);
    // Advances in the world's physics steps (before the bodies step) instead of once a frame:
    // for tweens that move colliders or time a rule of the game, so that they play alike at
    // every frame rate. Its first step after this call shows its start and passes no time.
    Tween& InPhysicsSteps();
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // Ties the tween to an object: Kill(target) finds it, and it dies with the object.
    Tween& SetTarget(const Object& target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    // Stops the tween; with `complete` it jumps to its end first and runs its completion.
    void Kill(bool complete = false);
    // Still running (or waiting for its delay).
    bool IsActive() const;
    float Duration() const;  // one loop, without the delay
    uint64_t Id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

protected:
    detail::TweenCore* Core() const;
    Tweens* owner_ = nullptr;
    uint64_t id_ = 0;
};

// A timeline of tweens and callbacks; itself a tween (delay, loops, callbacks apply to it).
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(Tweens* owner, uint64_t id) : Tween(owner, id) {}
    // Places `tween` at `atSeconds` of the timeline (it stops running on its own).
    Sequence& Insert(float atSeconds, Tween tween);
    // Places `tween` after everything placed so far.
    Sequence& Append(Tween tween);
    // Places `tween` at the start time of the previously added one.
    Sequence& Join(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& AppendCallback(std::function<void()> fn);
};

class Tweens {
public:
    Tweens();
    ~Tweens();

    // Generic tweens over a getter/setter pair.
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
             float duration);
    Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
             float duration);
    Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
             float duration);
    // Rotations take the shortest way.
    Tween To(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat end,
             float duration);
    // Custom progress: `apply(t)` with the eased t in [0, 1]; `capture` runs when it starts.
    Tween Custom(std::function<void()> capture, std::function<void(float)> apply, float duration);
    Sequence CreateSequence();
    // Calls `fn` once `seconds` have passed: a sequence of a wait and the call, to tie to an
    // object (SetTarget) so that the call never outlives it.
    Sequence DelayedCall(float seconds, std::function<void()> fn);

    // Kills every tween tied to `target`, without completing them; returns how many.
    int Kill(const Object& target, bool complete = false);
    void KillAll();
    int ActiveCount() const;
    bool IsTweening(const Object& target) const;

    // Advances every running tween but those in physics steps (called once per frame by the
    // world).
    void Update(float deltaTime, float unscaledDeltaTime);
    // Advances the tweens in physics steps by one step of `stepSeconds` (called by the world in
    // each physics step).
    void PhysicsStep(float stepSeconds);

    detail::TweenCore* Find(uint64_t id) const;

private:
    friend class Tween;
    friend class Sequence;
    Tween Add(std::unique_ptr<detail::TweenCore> core);
    // One pass over the running tweens of one clock (frames, or physics steps).
    void Advance(bool physicsSteps, float deltaTime, float unscaledDeltaTime);
    std::vector<std::unique_ptr<detail::TweenCore>> running_;
    std::unordered_map<uint64_t, detail::TweenCore*> byId_;
    // The running tweens tied to each object (those not in a sequence), linked through the
    // tweens in the order they were made, so that killing the tweens of one object (a tile
    // going back to the pool while thousands settle) walks only that object's tweens, and in the
    // order a walk of `running_` would take.
    struct TargetList {
        detail::TweenCore* first = nullptr;
        detail::TweenCore* last = nullptr;
    };
    std::unordered_map<const Object*, TargetList> byTarget_;
    void Count(detail::TweenCore& c, const Object& target);
    void Uncount(detail::TweenCore& c);
    // The tween of `target`'s list made next after tween `afterId`, or nullptr.
    detail::TweenCore* NextOfTarget(const Object& target, const detail::TweenCore* c,
                                    uint64_t afterId) const;
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;  // frame passes so far
    uint64_t step_ = 0;   // physics step passes so far
    int updating_ = 0;
    bool stepping_ = false;  // inside a physics step pass
};

// Transform tweens, tied to the transform's object.
Tween DOMove(Transform& t, const glm::vec3& end, float duration);
Tween DOMoveX(Transform& t, float end, float duration);
Tween DOMoveY(Transform& t, float end, float duration);
Tween DOMoveZ(Transform& t, float end, float duration);
Tween DOLocalMove(Transform& t, const glm::vec3& end, float duration);
Tween DOLocalMoveX(Transform& t, float end, float duration);
Tween DOLocalMoveY(Transform& t, float end, float duration);
Tween DOLocalMoveZ(Transform& t, float end, float duration);
Tween DORotateQuaternion(Transform& t, const glm::quat& end, float duration);
Tween DORotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween DOLocalRotateQuaternion(Transform& t, const glm::quat& end, float duration);
Tween DOLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
Tween DOScale(Transform& t, const glm::vec3& end, float duration);
Tween DOScale(Transform& t, float end, float duration);
// Shakes the local scale around its value at the start and ends exactly there.
// `vibrato`: shakes per second; `randomness`: 0-180 degrees of spread between shake directions.
Tween DOShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
