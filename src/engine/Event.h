#pragma once
// A static multicast event for the game's publish/subscribe: listeners subscribe
// under an owner (usually `this`), are called in subscription order and leave by
// owner. Safe against (un)subscribing from inside a call: listeners are kept in a deque,
// which does not move them when one subscribes, and leave only once no call is running, so
// a listener is called where it is stored (no copy of it per call).
#include <algorithm>
#include <deque>
#include <functional>

namespace eng {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void Subscribe(const void* owner, Listener listener) {
        listeners_.push_back(Entry{owner, std::move(listener), true});
    }
    void Unsubscribe(const void* owner) {
        for (auto& e : listeners_)
            if (e.owner == owner) e.live = false;
        if (depth_ == 0) Compact();
    }
    bool HasListeners() const {
        return std::any_of(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.live; });
    }
    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!listeners_[i].live) continue;
            Listener& call = listeners_[i].listener;   // stays put while calls run
            call(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : listeners_) e.live = false;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        const void* owner;
        Listener listener;
        bool live;
    };
    void Compact() {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.live; }),
                         listeners_.end());
    }
    std::deque<Entry> listeners_;
    int depth_ = 0;
};

}  // namespace eng
