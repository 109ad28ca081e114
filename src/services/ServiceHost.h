#pragma once
// The whole online service in one object: sessions, lobbies and relay allocations behind
// the HTTP front end, and the relay itself. The service program runs one; tests run one
// in-process (with a hand-moved clock for virtual time) or start the program.
#include "services/LobbyStore.h"
#include "services/RelayAllocations.h"
#include "services/RelayServer.h"
#include "services/ServiceClock.h"
#include "services/Sessions.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace services {

struct ServiceConfig {
    std::string bindAddress = "127.0.0.1";
    int httpPort = 7780;        // 0: a free port
    int relayPort = 7781;       // 0: a free port
    std::string relayHost;      // the relay address handed to peers; empty: the bind address
    std::string tlsCert;        // PEM files; both set: HTTPS
    std::string tlsKey;
    int httpThreads = 8;
    std::size_t relayMaxPeers = 1024;
    std::chrono::milliseconds relayHelloTimeout{5000};   // for a new relay connection to bind
    SessionSettings sessions;
    LobbySettings lobbies;
    RelaySettings relay;
};

// Reads a JSON configuration file over the defaults in `config`; false with `error` set
// when the file cannot be read or a value is wrong (nothing is changed then).
bool LoadServiceConfig(const std::filesystem::path& file, ServiceConfig& config, std::string& error);
// True for 127.0.0.0/8 and "localhost".
bool IsLoopback(const std::string& address);

class ServiceHost {
public:
    // `clock`: nullptr for real time; otherwise it must outlive the host.
    explicit ServiceHost(ServiceConfig config, const ServiceClock* clock = nullptr);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Binds both ports and starts serving; false with `error` set otherwise.
    bool Start(std::string& error);
    void Stop();

    int httpPort() const { return httpPort_; }
    int relayPort() const;
    std::string baseUrl() const;

    Sessions& sessions() { return sessions_; }
    LobbyStore& lobbies() { return lobbies_; }
    RelayAllocations& allocations() { return allocations_; }
    RelayServer& relay() { return relay_; }

private:
    ServiceConfig config_;
    SteadyServiceClock steadyClock_;
    const ServiceClock& clock_;
    Sessions sessions_;
    LobbyStore lobbies_;
    RelayAllocations allocations_;
    RelayServer relay_;
    std::unique_ptr<httplib::Server> http_;
    std::thread httpThread_;
    int httpPort_ = 0;
};

}  // namespace services
