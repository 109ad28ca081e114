#pragma once
// Asynchronous sequences: fire-and-forget coroutines that wait milliseconds of real
// time. They are never cancelled; each continuation runs on the main thread on the
// first frame at or after it is due. A sequence that belongs to a component (a
// member function of one) ends quietly when that component is gone by the time a
// delay ends. An exception that escapes one is logged and ends it.
//
//   Sequence GameManager::Transicion(bool activar) {
//       co_await Delay(100ms);
//       ...
//   }
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Time.h"

#include <chrono>
#include <coroutine>
#include <type_traits>

namespace eng {

class Sequence {
public:
    struct promise_type {
        Handle owner{};
        bool hasOwner = false;

        promise_type() = default;
        template <class A0, class... A>
        explicit promise_type(A0& first, A&...) {
            if constexpr (std::is_convertible_v<A0&, Component&>) {
                owner = static_cast<Component&>(first).handle();
                hasOwner = true;
            }
        }

        Sequence get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
};

namespace detail {
void ScheduleSequence(std::coroutine_handle<Sequence::promise_type> h, Micros delay);
}

// Waits the given real time inside a sequence.
struct Delay {
    explicit Delay(std::chrono::milliseconds ms) : delay(ms.count() * 1000) {}
    explicit Delay(int ms) : delay(static_cast<Micros>(ms) * 1000) {}
    Micros delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const { detail::ScheduleSequence(h, delay); }
    void await_resume() const noexcept {}
};

}  // namespace eng
