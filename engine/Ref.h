#pragma once
// A handle to a scene object or component that reads as empty once its target has been freed.
// Copyable, comparable, never dangling: every access resolves the slot and checks its generation.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <type_traits>

#include "engine/Object.h"

// Debug and AddressSanitizer builds check every reach through a handle.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEXWAY_CHECKED_REFS 1
#endif
#endif
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define HEXWAY_CHECKED_REFS 1
#endif

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    // The target, or nullptr when none was set or it has been freed.
    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    // Reaching through an empty handle is a fault in the caller (test the handle first); debug
    // and sanitizer builds stop there instead of failing later on a null pointer.
    T* operator->() const { return Checked(Get()); }
    T& operator*() const { return *Checked(Get()); }
    explicit operator bool() const { return Get() != nullptr; }
    // Asks the memory for what Get() reads, without waiting for it.
    void Prefetch() const { Object::PrefetchSlot(slot_); }
    void Reset() { slot_ = generation_ = 0; }

    // A handle of a derived type when the target is one, else an empty handle.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Two handles are equal when they name the same slot and generation, even after both emptied.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    std::size_t Hash() const { return (std::size_t(slot_) << 32) ^ generation_; }

private:
    static T* Checked(T* p) {
#ifdef HEXWAY_CHECKED_REFS
        if (!p) {
            std::fputs("Ref: reached through an empty handle\n", stderr);
            std::abort();
        }
#endif
        return p;
    }
    template <class U>
    friend class Ref;
    void Assign(T* target) {
        if (!target) return;
        const Object* o = target;
        slot_ = o->SlotIndex();
        generation_ = o->SlotGeneration();
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 means "never set"; live generations start at 1
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const { return r.Hash(); }
};
