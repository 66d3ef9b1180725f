#pragma once
// Base of everything a handle can point at (scene objects and components). Each object owns one
// slot of a process-wide table; the slot's generation changes when the object is freed, which is
// how a `Ref<T>` notices that its target is gone.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectSlotTable {
    std::vector<ObjectSlot> slots;
    std::vector<uint32_t> freeList;
    int64_t nextId = 1;
};
// The process-wide table, here so that resolving a handle is inlined where it is used: every
// reach through a Ref resolves one (a level's clearing does so several times per tile).
inline ObjectSlotTable& ObjectSlots() {
    static ObjectSlotTable table;
    return table;
}
}  // namespace detail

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
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const std::vector<detail::ObjectSlot>& slots = detail::ObjectSlots().slots;
        if (slot >= slots.size()) return nullptr;
        const detail::ObjectSlot& s = slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    // Asks the memory for a slot's entry without waiting for it (loops over thousands of handles).
    static void PrefetchSlot(uint32_t slot);

private:
    // The id before the slot: a derived class's first fields take the four bytes behind the
    // slot, so that what a component's hooks read keeps to its first cache line.
    int64_t instanceId_;
    uint32_t slot_;
};

}  // namespace engine
