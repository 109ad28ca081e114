#pragma once
// A handler list bound by scene code (a button's click, a toggle's change): called
// in the order added; a handler added with an owner is skipped once the owner is gone.
#include "engine/Object.h"

#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    void AddListener(Handler handler) { entries_.push_back({std::move(handler), false, {}}); }
    void AddListener(const Object* owner, Handler handler) {
        entries_.push_back({std::move(handler), owner != nullptr, owner ? owner->handle() : Handle{}});
    }
    void RemoveAllListeners() { entries_.clear(); }
    int count() const { return static_cast<int>(entries_.size()); }
    void Invoke(Args... args) const {
        auto copy = entries_;   // a handler may rebind the list
        for (auto& e : copy) {
            if (e.owned && !ObjectTable::Resolve(e.owner)) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        Handler handler;
        bool owned;
        Handle owner;
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
