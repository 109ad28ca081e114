/*
 * Issues session tokens and checks them against a table keyed by token digest. SignIn and
 * Authenticate compute digests with the same per-object key, so a token is recognised only by the
 * object that issued it. One mutex guards the table; the key and settings stay fixed after
 * construction.
 */
#include "services/Sessions.h"

#include "platform/online/RelayProtocol.h"
#include "services/SecureRandom.h"
#include "services/ServiceError.h"

#include <sodium.h>

#include <cstring>

namespace services {

namespace {
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kPlayerIdLength = 28;
// Longest token text accepted before hashing (a real one is 43 characters).
constexpr std::size_t kMaxTokenLength = 128;
}  // namespace

Sessions::Sessions(const ServiceClock& clock, SessionSettings settings) : clock_(clock), settings_(settings) {
    platform::relay::EnsureSodium();
    randombytes_buf(hashKey_.data(), hashKey_.size());
}

std::size_t Sessions::DigestHash::operator()(const Digest& d) const {
    std::size_t h = 0;
    // Digest bytes are already evenly spread, so the first few serve directly as the bucket hash.
    std::memcpy(&h, d.data(), sizeof h);
    return h;
}

Sessions::Digest Sessions::DigestOf(std::string_view token) const {
    Digest d{};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       hashKey_.data(), hashKey_.size());
    return d;
}

Sessions::SignedIn Sessions::SignIn() {
    const Micros now = clock_.Now();
    SignedIn result;
    result.playerId = RandomCode(kPlayerIdLength, kIdAlphabet);
    result.token = RandomToken(kTokenBytes);
    result.expiresIn = settings_.tokenLifetime;
    std::lock_guard lock(mutex_);
    // Expired entries are swept here only when the table is full; sign-in fails if that frees
    // nothing.
    if (sessions_.size() >= settings_.maxSessions && SweepLocked(now) == 0)
        throw Unavailable("too many signed-in players");
    sessions_[DigestOf(result.token)] = Session{result.playerId, now + settings_.tokenLifetime};
    return result;
}

Sessions::Check Sessions::Authenticate(std::string_view token, std::string& playerId) {
    if (token.empty()) return Check::Missing;
    // Bounds the hashing work an oversized token can cause.
    if (token.size() > kMaxTokenLength) return Check::Unknown;
    const Digest d = DigestOf(token);
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(d);
    if (it == sessions_.end()) return Check::Unknown;
    if (clock_.Now() >= it->second.expiresAt) {
        // The entry goes on first sight, so the same token reports Expired once and Unknown
        // afterwards.
        sessions_.erase(it);
        return Check::Expired;
    }
    playerId = it->second.playerId;
    return Check::Ok;
}

std::size_t Sessions::Sweep() {
    std::lock_guard lock(mutex_);
    return SweepLocked(clock_.Now());
}

// The caller must hold `mutex_`, which is not recursive. A session ends exactly at `expiresAt`, as
// in Authenticate.
std::size_t Sessions::SweepLocked(Micros now) {
    return std::erase_if(sessions_, [now](const auto& entry) { return now >= entry.second.expiresAt; });
}

std::size_t Sessions::size() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

}  // namespace services
