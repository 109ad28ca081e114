#pragma once
// Base of everything the engine owns (objects and components), and the weak
// references to them. A reference is an index plus a generation into one table:
// once its target is destroyed the reference compares as none, even before the
// memory is freed at the end of the frame, and a reused slot never revives it.
#include <cstdint>
#include <vector>

namespace eng {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

// The table of live engine objects behind every Handle.
class ObjectTable {
public:
    static Handle Register(Object* object);
    static void Kill(Handle handle);     // the handle stops resolving at once
    static void Release(Handle handle);  // the slot may be reused
    // Inline: routines, weak references and delayed calls ask this for every entry every frame.
    static Object* Resolve(Handle handle) {
        const auto& slots = table_.slots;
        if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& slot = slots[handle.index];
        return (slot.live && slot.generation == handle.generation) ? slot.object : nullptr;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        bool live = false;
    };
    // The slots and the free ones among them. Slot 0 is never used (a default Handle resolves to
    // none): it is made with the first registration, so the table starts empty, needs no code to
    // set up and is there before any object (no guard at each look-up).
    struct Table {
        std::vector<Slot> slots;
        std::vector<std::uint32_t> free;   // the first freeCount entries are free slots' indices
        std::size_t freeCount;             // zero in the table below (value-initialised)
    };
    // Notes a free slot (the list only grows when it is full, out of line).
    static void AddFree(Table& table, std::uint32_t index) {
        if (table.freeCount == table.free.size()) GrowFreeList(table);
        table.free[table.freeCount++] = index;
    }
    [[gnu::noinline]] static void GrowFreeList(Table& table);
    [[gnu::noinline]] static std::uint32_t NewSlot(Table& table);   // appends one (out of line: rare)
    static constinit inline Table table_{};
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    bool IsAlive() const { return ObjectTable::Resolve(handle_) == this; }

protected:
    void MarkDead() { ObjectTable::Kill(handle_); }

private:
    Handle handle_;
};

// A weak reference to an engine object; compares as none once it is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) handle_ = object->handle();
    }

    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    Handle handle_{};
};

}  // namespace eng
