#include "engine/Object.h"

namespace eng {

std::vector<std::uint32_t>& ObjectTable::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

Handle ObjectTable::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = object;
    slot.live = true;
    return Handle{index, slot.generation};
}

void ObjectTable::Kill(Handle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& slot = slots[handle.index];
    if (slot.generation != handle.generation || !slot.live) return;
    slot.live = false;
    ++slot.generation;
}

void ObjectTable::Release(Handle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& slot = slots[handle.index];
    if (slot.object == nullptr) return;
    if (slot.live && slot.generation == handle.generation) ++slot.generation;
    slot.live = false;
    slot.object = nullptr;
    FreeSlots().push_back(handle.index);
}

std::size_t ObjectTable::LiveCount() {
    std::size_t n = 0;
    for (auto& s : Slots()) n += s.live ? 1 : 0;
    return n;
}

Object::Object() : handle_(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Release(handle_); }

}  // namespace eng
