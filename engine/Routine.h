#pragma once
// Timed routines: C++20 coroutines that belong to a component and wait between their steps.
//
//     engine::Routine Blink() {
//         while (true) {
//             light->SetEnabled(!light->enabled());
//             co_await engine::WaitSeconds(0.5f);   // scaled game time
//         }
//     }
//     StartRoutine(Blink());
//
// A routine stops when its component's object is deactivated or destroyed, or through its
// handle; stopping destroys the coroutine frame, so the destructors of its locals run.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

class RoutineScheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Start, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::Start;
    double until = 0.0;           // game or real time at which it is due
    uint64_t suspendedFrame = 0;  // never resumed in the frame it suspended in (but EndOfFrame)
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies one started routine; stays harmless after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Clock and frame counter that the awaitables read; the world implements it.
class RoutineScheduler {
public:
    virtual ~RoutineScheduler() = default;
    virtual double GameTime() const = 0;
    virtual double RealTime() const = 0;
    virtual uint64_t FrameCount() const = 0;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait.kind = kind;
        p.wait.suspendedFrame = p.scheduler->FrameCount();
        p.wait.until = kind == RoutineWait::Kind::RealSeconds ? p.scheduler->RealTime() + seconds
                                                              : p.scheduler->GameTime() + seconds;
        p.wait.predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time (at least until the next frame).
inline detail::WaitAwaiter WaitSeconds(float seconds) {
    return {RoutineWait::Kind::Seconds, seconds, {}};
}
// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) {
    return {RoutineWait::Kind::RealSeconds, seconds, {}};
}
// Resumes in the next frame's routine step.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait::Kind::NextFrame, 0.0, {}};
}
// Resumes at the end of this frame, after LateUpdate and rendering.
inline detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait::Kind::EndOfFrame, 0.0, {}};
}
// Resumes at the first routine step (from the next frame on) at which `predicate` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {RoutineWait::Kind::Until, 0.0, std::move(predicate)};
}

}  // namespace engine
