/*
 * Keeps allocations in one map by id and join codes in a second map that leads back to the id,
 * both guarded by one mutex. Create stores an entry, JoinCode attaches a code on first request,
 * and Join follows the code to the client secret, while Lookup, HostBound and Close serve the
 * relay. An overdue entry goes either when FindLocked touches it or when SweepLocked walks the
 * map. Each path that removes an allocation also erases its code, so the second map holds no code
 * without an allocation.
 */
#include "services/RelayAllocations.h"

#include "engine/Log.h"
#include "services/SecureRandom.h"
#include "services/ServiceError.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace services {

namespace {
constexpr std::size_t kJoinCodeLength = 8;
// Longer than an issued code, so a wrong 9-character code still reaches the lookup and is answered
// as not found, while very long text is rejected before it is copied.
constexpr std::size_t kMaxJoinCodeLength = 32;
using platform::relay::Role;

// A missing key and a non-object both yield a shared null, so callers need only test the type.
// Otherwise the reference points into `object`, which must outlive it.
const nlohmann::json& Field(const nlohmann::json& object, const char* key) {
    static const nlohmann::json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// The unsigned char parameter matters: std::toupper is undefined for negative values, which bytes
// above 127 can have as plain char.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
}  // namespace

RelayAllocations::RelayAllocations(const ServiceClock& clock, RelaySettings settings)
    : clock_(clock), settings_(std::move(settings)) {
    platform::relay::EnsureSodium();
}

void RelayAllocations::SetRelayEndpoint(const std::string& host, int port) {
    std::lock_guard lock(mutex_);
    settings_.relayHost = host;
    settings_.relayPort = port;
}

std::string RelayAllocations::Label(const AllocationId& id) {
    return platform::relay::ToHex(std::span(id.data(), 4));
}

// Reads the relay address from settings_, which SetRelayEndpoint may change, so the caller holds
// mutex_. The secret passed in decides which side the answer is for: Create passes the host's,
// Join the client's.
RelayAllocations::json RelayAllocations::Endpoint(const Allocation& a, const Key& secret) const {
    return {{"allocationId", platform::relay::ToHex(a.id)},
            {"relayHost", settings_.relayHost},
            {"relayPort", settings_.relayPort},
            {"key", platform::relay::ToBase64(secret)},
            {"maxConnections", a.maxConnections},
            {"region", "local"}};
}

// The caller holds mutex_, and the pointer may be used only while it stays held, since another
// thread could then erase the entry.
RelayAllocations::Allocation* RelayAllocations::FindLocked(const AllocationId& id) {
    auto it = allocations_.find(id);
    if (it == allocations_.end()) return nullptr;
    if (Expired(it->second, clock_.Now())) {
        // The code is erased first because it is read from the entry destroyed next. Join passes
        // an id that lives inside byJoinCode_, so `id` must not be read from here on.
        byJoinCode_.erase(it->second.joinCode);
        allocations_.erase(it);
        return nullptr;
    }
    return &it->second;
}

RelayAllocations::json RelayAllocations::Create(const std::string& caller, const json& request) {
    const json& max = Field(request, "maxConnections");
    if (!max.is_number_integer()) throw BadRequest("missing integer field \"maxConnections\"");
    // Read as 64 bits so the range check comes before narrowing to int: 5000000000 is rejected
    // instead of being cut to some smaller number.
    const auto maxConnections = max.get<std::int64_t>();
    if (maxConnections < 1 || maxConnections > settings_.maxConnectionsLimit)
        throw BadRequest("\"maxConnections\" must be between 1 and " + std::to_string(settings_.maxConnectionsLimit));
    const json& region = Field(request, "region");
    if (!region.is_null() && (!region.is_string() || region.get_ref<const std::string&>().size() > 64))
        throw BadRequest("\"region\" must be a short text");

    Allocation a;
    a.owner = caller;
    a.maxConnections = static_cast<int>(maxConnections);
    randombytes_buf(a.id.data(), a.id.size());
    randombytes_buf(a.hostSecret.data(), a.hostSecret.size());
    randombytes_buf(a.clientSecret.data(), a.clientSecret.size());
    a.created = clock_.Now();

    std::lock_guard lock(mutex_);
    // A sweep runs only when the store is full, then the size is read again: at a limit of 10000
    // with 3 expired entries it falls to 9997 and the request goes on.
    if (allocations_.size() >= settings_.maxAllocations && (SweepLocked(), allocations_.size() >= settings_.maxAllocations))
        throw Unavailable("too many relay allocations");
    // The answer and the log line are made while `a` still holds its values; the emplace below
    // moves from it.
    json answer = Endpoint(a, a.hostSecret);
    eng::LogInfo("relay: allocation " + Label(a.id) + " created for " + std::to_string(a.maxConnections) +
                 " connections");
    allocations_.emplace(a.id, std::move(a));
    return answer;
}

RelayAllocations::json RelayAllocations::JoinCode(const std::string& caller, const json& request) {
    const json& idText = Field(request, "allocationId");
    AllocationId id{};
    if (!idText.is_string() || !platform::relay::FromHex(idText.get<std::string>(), id))
        throw BadRequest("\"allocationId\" is not an allocation id");
    std::lock_guard lock(mutex_);
    Allocation* a = FindLocked(id);
    if (!a) throw NotFound("no such allocation");
    if (a->owner != caller) throw Forbidden("not the owner of the allocation");
    if (a->joinCode.empty()) {
        // Redraws while the code is taken; otherwise the assignment below would point another
        // allocation's code at this one. Asking again later returns the stored code.
        do a->joinCode = RandomCode(kJoinCodeLength, kCodeAlphabet);
        while (byJoinCode_.count(a->joinCode));
        byJoinCode_[a->joinCode] = id;
        eng::LogInfo("relay: join code issued for allocation " + Label(id));
    }
    return {{"joinCode", a->joinCode}};
}

RelayAllocations::json RelayAllocations::Join(const std::string& caller, const json& request) {
    (void)caller;   // any signed-in player holding the code may join
    const json& code = Field(request, "joinCode");
    if (!code.is_string() || code.get_ref<const std::string&>().empty() ||
        code.get_ref<const std::string&>().size() > kMaxJoinCodeLength)
        throw BadRequest("\"joinCode\" must be a short text");
    std::lock_guard lock(mutex_);
    auto it = byJoinCode_.find(Upper(code.get<std::string>()));
    // A code whose allocation has expired gets the same answer as an unknown one, because
    // FindLocked removes it and returns null.
    Allocation* a = it == byJoinCode_.end() ? nullptr : FindLocked(it->second);
    if (!a) throw NotFound("join code not found");
    return Endpoint(*a, a->clientSecret);
}

// Returns a copy of the secret, so the relay can go on using it after the lock is released.
std::optional<RelayAllocations::Binding> RelayAllocations::Lookup(const AllocationId& id, Role role) {
    std::lock_guard lock(mutex_);
    Allocation* a = FindLocked(id);
    if (!a) return std::nullopt;
    return Binding{role == Role::Host ? a->hostSecret : a->clientSecret, a->maxConnections};
}

void RelayAllocations::HostBound(const AllocationId& id) {
    std::lock_guard lock(mutex_);
    if (Allocation* a = FindLocked(id)) a->hostBound = true;
}

void RelayAllocations::Close(const AllocationId& id) {
    std::lock_guard lock(mutex_);
    auto it = allocations_.find(id);
    if (it == allocations_.end()) return;
    byJoinCode_.erase(it->second.joinCode);
    allocations_.erase(it);
}

std::size_t RelayAllocations::Sweep() {
    std::lock_guard lock(mutex_);
    return SweepLocked();
}

// The caller holds mutex_. Expired compares strictly, so with a 60 second timeout an entry aged
// exactly 60 seconds stays.
std::size_t RelayAllocations::SweepLocked() {
    const Micros now = clock_.Now();
    std::size_t gone = 0;
    for (auto it = allocations_.begin(); it != allocations_.end();) {
        if (Expired(it->second, now)) {
            byJoinCode_.erase(it->second.joinCode);
            it = allocations_.erase(it);
            ++gone;
        } else {
            ++it;
        }
    }
    return gone;
}

std::size_t RelayAllocations::size() const {
    std::lock_guard lock(mutex_);
    return allocations_.size();
}

}  // namespace services
