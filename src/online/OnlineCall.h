#pragma once
// Awaiting an online service call inside a sequence:
//
//   OnlineCall<platform::Lobby> get([&](auto done) { lobbies.GetLobby(id, std::move(done)); });
//   platform::Lobby fresh = co_await get;    // throws OnlineException on failure
//
// The sequence resumes on the main thread when the call completes; a sequence whose
// component is gone by then ends quietly. Keep the call a named local (see DESIGN.md).
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "platform/online/OnlineTypes.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// A failed online call, thrown where the call was awaited.
class OnlineException : public std::runtime_error {
public:
    explicit OnlineException(platform::OnlineError e) : std::runtime_error(e.FullText()), error(std::move(e)) {}
    bool IsLobbyError() const { return error.service == platform::OnlineService::Lobby; }
    bool IsRelayError() const { return error.service == platform::OnlineService::Relay; }
    platform::OnlineError error;
};

template <class T>
class OnlineCall {
public:
    using Starter = std::function<void(platform::OnlineDone<T>)>;
    explicit OnlineCall(Starter start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<eng::Sequence::promise_type> h) {
        auto pending = std::make_shared<Pending>(h);
        start_([this, pending](platform::OnlineResult<T> r) {
            auto handle = pending->Take();
            if (!handle) return;
            result_.emplace(std::move(r));
            const auto& promise = handle.promise();
            if (promise.hasOwner && !eng::ObjectTable::Resolve(promise.owner)) {
                handle.destroy();   // its component is gone: the sequence ends quietly
                return;
            }
            handle.resume();
        });
    }
    T await_resume() {
        if (!result_->ok()) throw OnlineException(result_->error());
        return std::move(result_->value());
    }

private:
    // The suspended sequence; freed when the completion is dropped without running (a
    // service destroyed with calls in flight, posted work cleared at shutdown).
    class Pending {
    public:
        explicit Pending(std::coroutine_handle<eng::Sequence::promise_type> h) : h_(h) {}
        ~Pending() {
            if (h_) h_.destroy();
        }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        std::coroutine_handle<eng::Sequence::promise_type> Take() { return std::exchange(h_, nullptr); }

    private:
        std::coroutine_handle<eng::Sequence::promise_type> h_;
    };

    Starter start_;
    std::optional<platform::OnlineResult<T>> result_;
};
