#pragma once
// Anonymous sign-in: each sign-in makes a new player id and a random session token that
// every later call carries. Only a keyed hash of each token is kept, so the table never
// holds a usable token. Tokens expire after a fixed lifetime. Thread-safe.
#include "services/ServiceClock.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace services {

struct SessionSettings {
    Micros tokenLifetime = 3600 * kSecond;
    std::size_t maxSessions = 100'000;
};

class Sessions {
public:
    struct SignedIn {
        std::string playerId;
        std::string token;
        Micros expiresIn = 0;
    };
    enum class Check { Ok, Missing, Unknown, Expired };

    Sessions(const ServiceClock& clock, SessionSettings settings);

    // A new anonymous player; throws ServiceError when the table is full.
    SignedIn SignIn();
    // Which player `token` belongs to; `playerId` is set only on Ok.
    Check Authenticate(std::string_view token, std::string& playerId);
    // Forgets expired sessions; returns how many went.
    std::size_t Sweep();
    std::size_t size() const;

private:
    using Digest = std::array<std::uint8_t, 32>;
    struct DigestHash {
        std::size_t operator()(const Digest& d) const;
    };
    struct Session {
        std::string playerId;
        Micros expiresAt = 0;
    };
    Digest DigestOf(std::string_view token) const;
    std::size_t SweepLocked(Micros now);

    const ServiceClock& clock_;
    SessionSettings settings_;
    std::array<std::uint8_t, 32> hashKey_{};
    mutable std::mutex mutex_;
    std::unordered_map<Digest, Session, DigestHash> sessions_;
};

}  // namespace services
