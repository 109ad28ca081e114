/*
 * Turns a JSON file into a checked configuration and runs the HTTP front end and the relay as one
 * unit. Start brings the relay up first, tells the allocations its real endpoint, then opens the
 * HTTP port and serves it on its own thread. The HTTP routes share the session, lobby and
 * allocation stores with the host, and the relay uses the same allocations. A failed step stops
 * the relay again, and Stop ends HTTP before the relay.
 */
#include "services/ServiceHost.h"

#include "engine/Log.h"
#include "services/HttpApi.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <fstream>

namespace services {

namespace {

constexpr int kListenBacklog = 256;

// Gives the relay a numeric address when the configuration says "localhost"; Start reuses this
// mapping for the endpoint handed to peers.
RelayServerSettings RelaySettingsOf(const ServiceConfig& c) {
    RelayServerSettings s;
    s.bindAddress = c.bindAddress == "localhost" ? "127.0.0.1" : c.bindAddress;
    s.port = c.relayPort;
    s.maxPeers = c.relayMaxPeers;
    s.helloTimeout = c.relayHelloTimeout;
    return s;
}

// A missing key counts as success and leaves `out` alone, so the caller's default stays; only a
// value that cannot convert to T fails.
template <typename T>
bool Read(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        error = std::string("configuration value \"") + key + "\" has the wrong type";
        return false;
    }
}

// Goes through double so fractions work: 0.5 in the file becomes 500000 microseconds. The current
// value is the starting point, so a missing key keeps it. The upper limit of 1e7 seconds gives
// 1e13 microseconds, well inside Micros.
bool ReadSeconds(const nlohmann::json& j, const char* key, Micros& out, std::string& error) {
    double seconds = static_cast<double>(out) / kSecond;
    if (!Read(j, key, seconds, error)) return false;
    if (seconds <= 0 || seconds > 1e7) {
        error = std::string("configuration value \"") + key + "\" must be a positive number of seconds";
        return false;
    }
    out = static_cast<Micros>(seconds * kSecond);
    return true;
}

}  // namespace

bool IsLoopback(const std::string& address) { return address == "localhost" || address.rfind("127.", 0) == 0; }

bool LoadServiceConfig(const std::filesystem::path& file, ServiceConfig& config, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the configuration file " + file.string();
        return false;
    }
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // catches.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the configuration file " + file.string() + " is not a JSON object";
        return false;
    }
    // All reading goes into a copy, so a bad value halfway through leaves the caller's `config` as
    // it was.
    ServiceConfig c = config;
    // The chain stops at the first failure, so `error` names that key.
    const bool ok = Read(j, "bindAddress", c.bindAddress, error) && Read(j, "httpPort", c.httpPort, error) &&
                    Read(j, "relayPort", c.relayPort, error) && Read(j, "relayHost", c.relayHost, error) &&
                    Read(j, "tlsCert", c.tlsCert, error) && Read(j, "tlsKey", c.tlsKey, error) &&
                    Read(j, "httpThreads", c.httpThreads, error) && Read(j, "relayMaxPeers", c.relayMaxPeers, error) &&
                    Read(j, "maxLobbies", c.lobbies.maxLobbies, error) &&
                    Read(j, "maxAllocations", c.relay.maxAllocations, error) &&
                    Read(j, "maxSessions", c.sessions.maxSessions, error) &&
                    ReadSeconds(j, "lobbyTimeoutSeconds", c.lobbies.lobbyTimeout, error) &&
                    ReadSeconds(j, "tokenLifetimeSeconds", c.sessions.tokenLifetime, error) &&
                    ReadSeconds(j, "allocationTimeoutSeconds", c.relay.allocationTimeout, error);
    if (!ok) return false;
    // Port 0 passes on purpose, since it asks for a free port; 4095 is ENet's peer limit.
    if (c.httpPort < 0 || c.httpPort > 65535 || c.relayPort < 0 || c.relayPort > 65535 || c.httpThreads < 1 ||
        c.httpThreads > 256 || c.relayMaxPeers < 1 || c.relayMaxPeers > 4095) {
        error = "a port, thread or peer count in " + file.string() + " is out of range";
        return false;
    }
    config = std::move(c);
    return true;
}

// The stores are built on `clock_`, which may refer to the member `steadyClock_`. Members
// initialise in declaration order, so both must stay declared before the stores, and
// `allocations_` before `relay_`.
ServiceHost::ServiceHost(ServiceConfig config, const ServiceClock* clock)
    : config_(std::move(config)),
      clock_(clock ? *clock : steadyClock_),
      sessions_(clock_, config_.sessions),
      lobbies_(clock_, config_.lobbies),
      allocations_(clock_, config_.relay),
      relay_(allocations_, RelaySettingsOf(config_)) {}

ServiceHost::~ServiceHost() { Stop(); }

int ServiceHost::relayPort() const { return relay_.port(); }

std::string ServiceHost::baseUrl() const {
    const bool tls = !config_.tlsCert.empty();
    return std::string(tls ? "https://" : "http://") + config_.bindAddress + ":" + std::to_string(httpPort_);
}

bool ServiceHost::Start(std::string& error) {
    const bool tls = !config_.tlsCert.empty() && !config_.tlsKey.empty();
    if (!IsLoopback(config_.bindAddress) && !tls) {
        error = "refusing to listen on " + config_.bindAddress +
                " without TLS (tlsCert, tlsKey): session tokens and relay keys would travel in the clear";
        return false;
    }
    // The relay must be running before its endpoint is published: with a configured port of 0 the
    // real number is known only after the bind.
    if (!relay_.Start(error)) return false;
    allocations_.SetRelayEndpoint(config_.relayHost.empty() ? RelaySettingsOf(config_).bindAddress : config_.relayHost,
                                  relay_.port());

    if (tls) {
        auto server = std::make_unique<httplib::SSLServer>(config_.tlsCert.c_str(), config_.tlsKey.c_str());
        if (!server->is_valid()) {
            error = "cannot load the TLS certificate or key";
            relay_.Stop();
            return false;
        }
        http_ = std::move(server);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    const int threads = config_.httpThreads;
    // `threads` is captured by value because the server calls this factory later, from the HTTP
    // thread, and takes ownership of the pool.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    RegisterRoutes(*http_, sessions_, lobbies_, allocations_);
    // The library listens with a backlog of 5, which drops connection attempts of many clients
    // at once (each waits a second for its retry): keep the socket and widen the backlog.
    int listenSocket = -1;
    // Capturing a local by reference works because the callback runs during the bind below, while
    // this function is still active. It replaces the library's default options, so address reuse
    // is set here.
    http_->set_socket_options([&listenSocket](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket = sock;
    });
    const std::string host = config_.bindAddress == "localhost" ? "127.0.0.1" : config_.bindAddress;
    if (config_.httpPort == 0) {
        httpPort_ = http_->bind_to_any_port(host);
    } else {
        // -1 marks a failed bind, so one test below covers both ways of binding.
        httpPort_ = http_->bind_to_port(host, config_.httpPort) ? config_.httpPort : -1;
    }
    if (httpPort_ <= 0) {
        error = "cannot open the HTTP port " + std::to_string(config_.httpPort) + " on " + host;
        // The relay thread already runs at this point and has to be stopped before reporting
        // failure.
        relay_.Stop();
        http_.reset();
        return false;
    }
    // Calling listen again on a listening socket only updates its backlog.
    if (listenSocket >= 0) ::listen(listenSocket, kListenBacklog);
    httpThread_ = std::thread([this] { http_->listen_after_bind(); });
    // Until the accept loop runs, a stop would be lost (the library ignores it): wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    eng::LogInfo("services: HTTP on " + baseUrl() + ", relay on " + host + ":" + std::to_string(relay_.port()) +
                 (tls ? " (TLS)" : " (loopback, plain HTTP)"));
    return true;
}

// The order matters: stop makes the accept loop return, the join waits for the thread that still
// uses `http_`, and only then may the server be destroyed. The relay goes last, once no request is
// being served. After a failed Start or an earlier Stop, the HTTP steps are skipped.
void ServiceHost::Stop() {
    if (http_) http_->stop();
    if (httpThread_.joinable()) httpThread_.join();
    http_.reset();
    relay_.Stop();
}

}  // namespace services
