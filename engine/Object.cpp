#include "engine/Object.h"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    int64_t nextId = 1;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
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
    Slot& s = t.slots[slot_];
    s.object = nullptr;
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

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
