#pragma once
// Base of everything a handle can point at (scene objects and components). Each object owns one
// slot of a process-wide table; the slot's generation changes when the object is freed, which is
// how a `Ref<T>` notices that its target is gone.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the whole run, never reused.
    int64_t InstanceId() const { return instanceId_; }
    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const;

    // Resolves a slot to its live object, or nullptr when the generation no longer matches.
    static Object* Resolve(uint32_t slot, uint32_t generation);
    // Asks the memory for a slot's entry without waiting for it (loops over thousands of handles).
    static void PrefetchSlot(uint32_t slot);

private:
    uint32_t slot_;
    int64_t instanceId_;
};

}  // namespace engine
