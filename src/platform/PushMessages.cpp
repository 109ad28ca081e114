/*
 * Hands injected tokens and messages to subscribers: each Deliver call copies its argument into an
 * action posted to the engine, and that action walks the subscriber list when it runs, so whoever
 * is subscribed then gets called.
 */
#include "platform/PushMessages.h"

#include "engine/Engine.h"

#include <algorithm>

namespace platform {

PushMessages& Push() {
    static PushMessages service;
    return service;
}

void PushMessages::Subscribe(const void* owner, TokenHandler onToken, MessageHandler onMessage) {
    subscribers_.push_back({owner, std::move(onToken), std::move(onMessage)});
}

void PushMessages::Unsubscribe(const void* owner) {
    std::erase_if(subscribers_, [owner](const Subscriber& s) { return s.owner == owner; });
}

void PushMessages::DeliverToken(const std::string& token) {
    eng::Engine::Get().Post([this, token] { RunToken(token); });
}

void PushMessages::DeliverMessage(const PushMessage& message) {
    eng::Engine::Get().Post([this, message] { RunMessage(message); });
}

void PushMessages::RunToken(const std::string& token) {
    // A subscriber that an earlier handler removes during this pass is still called, because the
    // loop walks the copy.
    const std::vector<Subscriber> current = subscribers_;   // a handler may unsubscribe
    for (const Subscriber& s : current)
        if (s.onToken) s.onToken(token);
}

void PushMessages::RunMessage(const PushMessage& message) {
    const std::vector<Subscriber> current = subscribers_;
    for (const Subscriber& s : current)
        if (s.onMessage) s.onMessage(message);
}

}  // namespace platform
