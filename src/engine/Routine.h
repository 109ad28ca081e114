#pragma once
// Routines: coroutines owned by a component and driven by the frame loop. They wait
// seconds of game time, one frame, the end of the frame, or until a condition holds,
// and stop when their object is deactivated or destroyed.
//
//   Routine TurnLoopCo() {
//       auto phaseIsNone = [this] { return phase == Phase::None; };   // a named local
//       co_await WaitUntil(phaseIsNone);
//       co_await WaitSeconds(1.5f);
//   }
//
// Keep to the g++ 12 habits: named predicate locals capturing `this` or references,
// no co_await inside braced lists, awaiters built with parentheses.
#include "engine/Object.h"
#include "engine/Time.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace eng {

class Component;
struct RoutineState;

// The coroutine type of a routine. Start it with Component::StartCoroutine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        promise_type() = default;
        template <class A0, class... A>
        explicit promise_type(A0&&, A&&...) {}

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

// Identifies one started routine; stopping a finished one is harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class WaitKind { None, GameTime, RealTime, Frame, Condition, EndOfFrame };

// Bookkeeping of one running routine (owned by the routine scheduler).
struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle handle{};
    Component* owner = nullptr;
    eng::Handle ownerHandle{};
    std::uint32_t ownerEpoch = 0;
    WaitKind wait = WaitKind::None;
    Micros due = 0;
    std::int64_t waitFrame = 0;
    std::function<bool()> condition;
    bool stopped = false;
};

namespace detail {
void SetGameTimeWait(RoutineState& s, Micros delay);
void SetRealTimeWait(RoutineState& s, Micros delay);
void SetFrameWait(RoutineState& s, WaitKind kind);
void SetConditionWait(RoutineState& s, std::function<bool()> condition);
}  // namespace detail

// Waits the given seconds of scaled game time.
struct WaitSeconds {
    explicit WaitSeconds(float seconds) : delay(SecondsToMicros(seconds)) {}
    Micros delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetGameTimeWait(*h.promise().state, delay); }
    void await_resume() const noexcept {}
};

// Waits the given seconds of unscaled real time.
struct WaitSecondsRealtime {
    explicit WaitSecondsRealtime(float seconds) : delay(SecondsToMicros(seconds)) {}
    Micros delay;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetRealTimeWait(*h.promise().state, delay); }
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine step.
struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetFrameWait(*h.promise().state, WaitKind::Frame); }
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after the late handlers).
struct WaitEndOfFrame {
    WaitEndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetFrameWait(*h.promise().state, WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Waits until the predicate holds; checked from the next frame on, once per frame.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F& predicate) : condition([&predicate] { return static_cast<bool>(predicate()); }) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetConditionWait(*h.promise().state, std::move(condition)); }
    void await_resume() const noexcept {}
};

// Waits while the predicate holds.
struct WaitWhile {
    template <class F>
    explicit WaitWhile(F& predicate) : condition([&predicate] { return !static_cast<bool>(predicate()); }) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetConditionWait(*h.promise().state, std::move(condition)); }
    void await_resume() const noexcept {}
};

}  // namespace eng
