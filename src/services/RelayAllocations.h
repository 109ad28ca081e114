#pragma once
// Relay allocations: a host asks for one (at most N clients), gets its id, the relay's
// address and the host secret; a join code, drawn from a secure generator, lets clients
// join, and the join answer carries the client secret. The relay binds a connection only
// with the matching secret. An allocation whose host never connects expires; one whose host
// leaves is closed; either way its join code stops working. Thread-safe: the HTTP front end
// and the relay thread both use it.
#include "platform/online/RelayProtocol.h"
#include "services/ServiceClock.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace services {

struct RelaySettings {
    Micros allocationTimeout = 60 * kSecond;   // for the host to connect to the relay
    int maxConnectionsLimit = 10;               // clients per allocation
    std::size_t maxAllocations = 10'000;
    std::string relayHost = "127.0.0.1";        // the address handed to peers
    int relayPort = 0;
};

class RelayAllocations {
public:
    using json = nlohmann::json;
    using AllocationId = platform::relay::AllocationId;
    using Key = platform::relay::Key;

    RelayAllocations(const ServiceClock& clock, RelaySettings settings);
    void SetRelayEndpoint(const std::string& host, int port);

    // {"maxConnections", "region"} -> the host's allocation.
    json Create(const std::string& caller, const json& request);
    // {"allocationId"} -> {"joinCode"}; only the allocation's owner may ask.
    json JoinCode(const std::string& caller, const json& request);
    // {"joinCode"} -> the client's join allocation.
    json Join(const std::string& caller, const json& request);

    // Relay thread: what a connection needs to bind.
    struct Binding {
        Key secret{};
        int maxConnections = 0;
    };
    std::optional<Binding> Lookup(const AllocationId& id, platform::relay::Role role);
    // The host connected: the allocation no longer expires by time.
    void HostBound(const AllocationId& id);
    // The host left: the allocation and its join code are gone.
    void Close(const AllocationId& id);

    std::size_t Sweep();
    std::size_t size() const;

    // A short, non-secret label of an allocation for logs.
    static std::string Label(const AllocationId& id);

private:
    struct Allocation {
        AllocationId id{};
        std::string owner;
        int maxConnections = 0;
        Key hostSecret{};
        Key clientSecret{};
        std::string joinCode;
        Micros created = 0;
        bool hostBound = false;
    };
    bool Expired(const Allocation& a, Micros now) const {
        return !a.hostBound && now - a.created > settings_.allocationTimeout;
    }
    json Endpoint(const Allocation& a, const Key& secret) const;
    Allocation* FindLocked(const AllocationId& id);
    std::size_t SweepLocked();

    const ServiceClock& clock_;
    RelaySettings settings_;
    mutable std::mutex mutex_;
    std::map<AllocationId, Allocation> allocations_;
    std::map<std::string, AllocationId> byJoinCode_;
};

}  // namespace services
