#include "engine/Object.h"

namespace eng {

Handle ObjectTable::Register(Object* object) {
    Table& table = table_;
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        if (table.slots.empty()) table.slots.emplace_back();   // slot 0, never used
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    slot.object = object;
    slot.live = true;
    return Handle{index, slot.generation};
}

void ObjectTable::Kill(Handle handle) {
    auto& slots = table_.slots;
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& slot = slots[handle.index];
    if (slot.generation != handle.generation || !slot.live) return;
    slot.live = false;
    ++slot.generation;
}

void ObjectTable::Release(Handle handle) {
    Table& table = table_;
    if (handle.index == 0 || handle.index >= table.slots.size()) return;
    Slot& slot = table.slots[handle.index];
    if (slot.object == nullptr) return;
    if (slot.live && slot.generation == handle.generation) ++slot.generation;
    slot.live = false;
    slot.object = nullptr;
    table.free.push_back(handle.index);
}

std::size_t ObjectTable::LiveCount() {
    std::size_t n = 0;
    for (auto& s : table_.slots) n += s.live ? 1 : 0;
    return n;
}

Object::Object() : handle_(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Release(handle_); }

}  // namespace eng
