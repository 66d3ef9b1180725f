/*
 * Gives each object a slot in the shared table and takes it back on destruction. Freed slots are
 * reused, the latest first, while instance ids only count up.
 */
#include "engine/Object.h"

namespace engine {

namespace {
using SlotTable = detail::ObjectSlotTable;
SlotTable& Table() {
    return detail::ObjectSlots();
}
}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot_].object = this;
    instanceId_ = t.nextId++;
}

Object::~Object() {
    SlotTable& t = Table();
    detail::ObjectSlot& s = t.slots[slot_];
    s.object = nullptr;
    // A handle taken at generation 1 stops matching at 2, even once another object occupies the
    // slot.
    ++s.generation;
    t.freeList.push_back(slot_);
}

uint32_t Object::SlotGeneration() const {
    return Table().slots[slot_].generation;
}

void Object::PrefetchSlot(uint32_t slot) {
    const SlotTable& t = Table();
    if (slot < t.slots.size()) __builtin_prefetch(&t.slots[slot]);
}

}  // namespace engine
