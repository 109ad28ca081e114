#pragma once
// Our local push-message service: a registration token and incoming messages, delivered
// to the subscribers on the main thread. Nothing arrives from outside on the desktop;
// tests (and developer tools) inject tokens and messages through the same interface.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct PushMessage {
    std::string from;                          // the sender
    std::map<std::string, std::string> data;
};

class PushMessages {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage&)>;

    // Subscribes under an owner; handlers run on the main thread.
    void Subscribe(const void* owner, TokenHandler onToken, MessageHandler onMessage);
    void Unsubscribe(const void* owner);

    // Delivery (any thread): handed to the subscribers on the next frame.
    void DeliverToken(const std::string& token);
    void DeliverMessage(const PushMessage& message);

    std::size_t SubscriberCount() const { return subscribers_.size(); }

private:
    struct Subscriber {
        const void* owner;
        TokenHandler onToken;
        MessageHandler onMessage;
    };
    void RunToken(const std::string& token);
    void RunMessage(const PushMessage& message);

    std::vector<Subscriber> subscribers_;
};

// The game's push-message service.
PushMessages& Push();

}  // namespace platform
