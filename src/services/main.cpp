// The online service program: anonymous sign-in, lobbies and relay allocations over
// HTTP+JSON, and the relay over ENet. Loopback by default; addresses, ports and times from
// a JSON configuration file (assets/config/online_services.json unless --config names
// another) and the command line (which wins). With port 0 a free port is
// taken; the ports in use are printed on one line once the service is ready:
//   ready http_port=N relay_port=M
// Runs until SIGINT or SIGTERM.
#include "engine/Log.h"
#include "services/ServiceHost.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <filesystem>
#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Ostrane online services (sign-in, lobbies, relay)"};
    std::string configFile;
    std::optional<std::string> bind, relayHost, tlsCert, tlsKey;
    std::optional<int> httpPort, relayPort;
    std::optional<double> lobbyTimeout, tokenLifetime, allocationTimeout;
    app.add_option("--config", configFile, "JSON configuration file (default: the shipped config/online_services.json)");
    app.add_option("--bind", bind, "Address to listen on (default 127.0.0.1)");
    app.add_option("--http-port", httpPort, "HTTP port (0: a free one, printed)")->check(CLI::Range(0, 65535));
    app.add_option("--relay-port", relayPort, "Relay (UDP) port (0: a free one, printed)")->check(CLI::Range(0, 65535));
    app.add_option("--relay-host", relayHost, "Relay address handed to peers (default: the bind address)");
    app.add_option("--tls-cert", tlsCert, "PEM certificate for HTTPS (needed off loopback)");
    app.add_option("--tls-key", tlsKey, "PEM private key for HTTPS");
    app.add_option("--lobby-timeout", lobbyTimeout, "Seconds without a heartbeat before a lobby goes")
        ->check(CLI::PositiveNumber);
    app.add_option("--token-lifetime", tokenLifetime, "Seconds a session token stays valid")->check(CLI::PositiveNumber);
    app.add_option("--allocation-timeout", allocationTimeout, "Seconds for a host to reach its relay allocation")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    services::ServiceConfig config;
    std::string error;
    if (configFile.empty()) {
        const std::filesystem::path shipped = std::filesystem::path(OSTRANE_SOURCE_ASSETS) / "config" / "online_services.json";
        if (std::filesystem::exists(shipped)) configFile = shipped.string();
    }
    if (!configFile.empty() && !services::LoadServiceConfig(configFile, config, error)) {
        eng::LogError("services: " + error);
        return 2;
    }
    if (bind) config.bindAddress = *bind;
    if (httpPort) config.httpPort = *httpPort;
    if (relayPort) config.relayPort = *relayPort;
    if (relayHost) config.relayHost = *relayHost;
    if (tlsCert) config.tlsCert = *tlsCert;
    if (tlsKey) config.tlsKey = *tlsKey;
    auto seconds = [](double s) { return static_cast<services::Micros>(s * services::kSecond); };
    if (lobbyTimeout) config.lobbies.lobbyTimeout = seconds(*lobbyTimeout);
    if (tokenLifetime) config.sessions.tokenLifetime = seconds(*tokenLifetime);
    if (allocationTimeout) config.relay.allocationTimeout = seconds(*allocationTimeout);

    // Block the stop signals in every thread; the main thread waits for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    services::ServiceHost host(config);
    if (!host.Start(error)) {
        eng::LogError("services: " + error);
        return 1;
    }
    std::cout << "ready http_port=" << host.httpPort() << " relay_port=" << host.relayPort() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    eng::LogInfo("services: stopping on signal " + std::to_string(signal));
    host.Stop();
    return 0;
}
