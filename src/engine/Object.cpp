/*
 * Gives each object a handle, a slot index plus a generation, on construction and takes the slot
 * back on destruction. Kill makes the handle stale at once while the slot stays occupied; Release,
 * run from the destructor, puts the slot on the free list for a later Register.
 */
#include "engine/Object.h"

#include <algorithm>

namespace eng {

Handle ObjectTable::Register(Object* object) {
    Table& table = table_;
    std::uint32_t index;
    if (table.freeCount > 0)
        index = table.free[--table.freeCount];
    else
        index = NewSlot(table);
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
    // A null object marks a slot already freed; listing it twice would give two objects the same
    // slot.
    if (slot.object == nullptr) return;
    // Kill has already raised the generation, so only an object destroyed without it is raised
    // here: 1 becomes 2 once, not twice.
    if (slot.live && slot.generation == handle.generation) ++slot.generation;
    slot.live = false;
    slot.object = nullptr;
    AddFree(table, handle.index);
}

std::uint32_t ObjectTable::NewSlot(Table& table) {
    if (table.slots.empty()) table.slots.emplace_back();   // slot 0, never used
    table.slots.emplace_back();
    return static_cast<std::uint32_t>(table.slots.size() - 1);
}

void ObjectTable::GrowFreeList(Table& table) { table.free.resize(std::max<std::size_t>(64, 2 * table.free.size())); }

std::size_t ObjectTable::LiveCount() {
    std::size_t n = 0;
    for (auto& s : table_.slots) n += s.live ? 1 : 0;
    return n;
}

Object::Object() : handle_(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Release(handle_); }

}  // namespace eng
