// The online service under load: lobby queries with 1,000 open lobbies (in the store, and
// through HTTP as the game sends them), and relay packets between one host and three
// clients on loopback, against ENet's own echo of the same packets in the same run.
// Each relay "packet" is one round trip: a client sends 64 bytes to its host, the host
// sends them back (client -> relay -> host -> relay -> client); the ENet echo does
// client -> server -> client. Reliable delivery in both.
#include "engine/Paths.h"
#include "platform/online/RelayEnet.h"
#include "platform/online/RelayTransport.h"
#include "services/ServiceHost.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

using nlohmann::json;
constexpr int kLobbies = 1000;
constexpr int kClients = 3;
constexpr int kBatch = 32;            // packets in flight per client
constexpr std::size_t kPacketSize = 64;

// Every benchmark runs in a temporary data folder.
struct DataFolder {
    // mkdtemp replaces the X's in the string itself, so templ holds the real folder name
    // afterwards; path is set only if that succeeded.
    DataFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "ostrane-bench-XXXXXX").string();
        if (mkdtemp(templ.data())) path = templ;
        eng::SetDataDirOverride(path);
    }
    // The override is lifted before the folder goes. The error_code form of remove_all reports
    // failure without throwing, which matters in a destructor.
    ~DataFolder() {
        eng::SetDataDirOverride({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// Port 0 asks for any free port, so a run can't clash with a service already listening. Users read
// the real ports back from baseUrl() and from the allocation's relayPort.
services::ServiceConfig FreePorts() {
    services::ServiceConfig c;
    c.httpPort = 0;
    c.relayPort = 0;
    return c;
}

json Entry(const std::string& v) { return {{"value", v}, {"visibility", "member"}}; }

// 1,000 lobbies of various sizes and fill, made by 1,000 players.
void FillLobbies(services::ServiceHost& host) {
    // maxPlayers cycles through 1, 2, 3, 4: lobby 0 gets 1, lobby 3 gets 4, lobby 4 gets 1 again,
    // so there are 250 of each size.
    for (int i = 0; i < kLobbies; ++i) {
        const std::string player = "p" + std::to_string(i);
        host.lobbies().Create(player, {{"name", "Lobby" + std::to_string(i)},
                                       {"maxPlayers", 1 + i % 4},
                                       {"player", {{"data", {{"PlayerName", Entry("N" + std::to_string(i))}}}}},
                                       {"data", {{"KEY_START_GAME", Entry("0")}}}});
    }
}

// Asks for ten lobbies with a free slot, newest first. Both lobby benchmarks use this one query,
// so the difference between their times is the cost of HTTP. It is built before main, outside any
// timing.
const json kQuery = {{"count", 10},
                     {"filters", json::array({{{"field", "AvailableSlots"}, {"op", "GT"}, {"value", "0"}}})},
                     {"order", json::array({{{"field", "Created"}, {"asc", false}}})}};

void BM_LobbyQueryInStore(benchmark::State& state) {
    DataFolder folder;
    // Declared before the host and so destroyed after it: the service never outlives its data
    // folder. The other benchmarks here that start a host keep the same order.
    services::ServiceHost host(FreePorts());
    FillLobbies(host);
    for (auto _ : state) benchmark::DoNotOptimize(host.lobbies().Query("reader", kQuery));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LobbyQueryInStore)->Unit(benchmark::kMicrosecond);

// The query as the game sends it: a fresh connection per call (state.range(0) == 0), or over
// one kept-alive connection (1).
void BM_LobbyQueryOverHttp(benchmark::State& state) {
    DataFolder folder;
    services::ServiceHost host(FreePorts());
    std::string error;
    if (!host.Start(error)) return state.SkipWithError(error.c_str());
    // The host lives in this process, so the lobbies go straight into its store and only the query
    // travels over HTTP.
    FillLobbies(host);
    httplib::Client client(host.baseUrl());
    client.set_keep_alive(state.range(0) == 1);
    // Without this, Nagle's algorithm could hold back small writes and its delay would be counted
    // as query time.
    client.set_tcp_nodelay(true);
    // Signing in happens once, before timing; every query then reuses the same session token.
    const auto signIn = client.Post("/v1/auth/anonymous", "{}", "application/json");
    if (!signIn) return state.SkipWithError("no sign-in");
    const httplib::Headers auth = {
        {"Authorization", "Bearer " + json::parse(signIn->body)["sessionToken"].get<std::string>()}};
    const std::string body = kQuery.dump();
    for (auto _ : state) {
        auto res = client.Post("/v1/lobbies/query", auth, body, "application/json");
        // A null result means no HTTP answer came at all, so it has to be tested before the status
        // is read.
        if (!res || res->status != 200) return state.SkipWithError("query failed");
    }
    state.SetItemsProcessed(state.iterations());
}
// Real time, because the client thread mostly waits while the server works on other threads; its
// own CPU time would miss that.
BENCHMARK(BM_LobbyQueryOverHttp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One host and three clients bound to one allocation of an in-process relay.
struct RelayRig {
    // Members are destroyed in reverse order: the clients and the host's transport go first, then
    // the service they talk through, then the folder.
    DataFolder folder;
    services::ServiceHost host{FreePorts()};
    platform::RelayTransport hostSide;
    std::vector<std::unique_ptr<platform::RelayTransport>> clients;
    std::vector<platform::PeerId> peers;
    // The constructor reports failure only here: it stays false if the service didn't start or the
    // connections weren't complete within ten seconds.
    bool ready = false;

    explicit RelayRig(const char* mode) {
        std::string error;
        if (!host.Start(error)) return;
        const json a = host.allocations().Create("h", {{"maxConnections", kClients}});
        const std::string code = host.allocations().JoinCode("h", {{"allocationId", a["allocationId"]}})["joinCode"];
        // Each transport gets its relay data before it starts, and the host starts before the
        // clients join with its code.
        hostSide.SetRelayServerData(DataOf(a, true, mode));
        hostSide.StartHost();
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<platform::RelayTransport>());
            clients.back()->SetRelayServerData(DataOf(host.allocations().Join("c", {{"joinCode", code}}), false, mode));
            clients.back()->StartClient();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && peers.size() < kClients) {
            platform::TransportEvent e;
            while (hostSide.PollEvent(e))
                if (e.type == platform::TransportEventType::Connected) peers.push_back(e.peer);
            // The clients' events are drained and dropped; the wait ends on the host's Connected
            // events alone.
            for (auto& c : clients) while (c->PollEvent(e)) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Both ends must agree: the host has seen three peers and each client says it is bound.
        ready = peers.size() == kClients && std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->bound(); });
    }

    static platform::RelayServerData DataOf(const json& a, bool isHost, const char* mode) {
        // The buffer is given its 32 bytes beforehand, because FromBase64 decodes into it.
        std::vector<std::uint8_t> key(32);
        platform::relay::FromBase64(a["key"], key);
        return {{a["relayHost"], static_cast<std::uint16_t>(a["relayPort"].get<int>())}, a["allocationId"], {}, {}, key,
                isHost, mode};
    }

    // Every client sends a batch; the host echoes each packet; returns when all came back.
    bool RoundTrip(const std::vector<std::uint8_t>& packet) {
        // All 96 packets (3 clients times 32) are sent before anything is read, so the figure is
        // throughput with a full batch in flight, not the latency of a single packet.
        for (auto& c : clients) {
            for (int i = 0; i < kBatch; ++i) c->Send(platform::kServerPeer, packet, platform::Delivery::Reliable);
            c->Flush();
        }
        int back = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // One thread plays the host and all the clients in turn. The host's echoes are flushed
        // before the clients are polled, and the deadline is checked on each pass, so a lost
        // packet ends in false and not in an endless loop.
        while (back < kClients * kBatch) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            platform::TransportEvent e;
            while (hostSide.PollEvent(e))
                if (e.type == platform::TransportEventType::Data) hostSide.Send(e.peer, e.payload, platform::Delivery::Reliable);
            hostSide.Flush();
            for (auto& c : clients)
                while (c->PollEvent(e)) back += e.type == platform::TransportEventType::Data;
        }
        return true;
    }
};

void RunRelay(benchmark::State& state, const char* mode) {
    RelayRig rig(mode);
    if (!rig.ready) return state.SkipWithError("the relay rig did not come up");
    const std::vector<std::uint8_t> packet(kPacketSize, 0x5a);
    for (auto _ : state) {
        if (rig.RoundTrip(packet)) continue;
        state.SkipWithError("packets went missing");
        break;
    }
    // An item is one round trip, 96 per iteration: 100 iterations count as 9,600 items. The ENet
    // echo counts the same way, so the rates compare directly.
    state.SetItemsProcessed(state.iterations() * kClients * kBatch);
}

void BM_RelayHostAndThreeClientsDtls(benchmark::State& state) { RunRelay(state, "dtls"); }
void BM_RelayHostAndThreeClientsUdp(benchmark::State& state) { RunRelay(state, "udp"); }
BENCHMARK(BM_RelayHostAndThreeClientsDtls)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RelayHostAndThreeClientsUdp)->UseRealTime()->MinTime(1.0);

// ENet's own echo: a server thread that sends every packet straight back, three clients.
void BM_EnetEchoThreeClients(benchmark::State& state) {
    DataFolder folder;
    if (!platform::relay::StartEnet()) return state.SkipWithError("no ENet");
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 8, platform::relay::kChannelCount, 0, 0);
    if (!server) return state.SkipWithError("no server port");
    ENetAddress bound{};
    // The server was bound to port 0, so the port the system chose is read back from the socket
    // for the clients to connect to.
    enet_socket_get_address(server->socket, &bound);
    std::atomic<bool> stop{false};
    // ENet hosts aren't thread-safe, so from here until the join only this thread touches the
    // server.
    std::thread echo([&] {
        while (!stop) {
            ENetEvent e;
            // The wait of at most 2 ms lets an idle thread notice the stop flag soon. This call
            // also sends the replies queued in the previous pass; enet_host_check_events below
            // only hands out events already received.
            int got = enet_host_service(server, &e, 2);
            while (got > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    platform::relay::SendPacket(e.peer, e.channelID, std::span(e.packet->data, e.packet->dataLength));
                    // A received packet belongs to the receiver, who must destroy it; the clients
                    // do the same below.
                    enet_packet_destroy(e.packet);
                }
                got = enet_host_check_events(server, &e);
            }
        }
    });

    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = bound.port;
    std::vector<ENetHost*> hosts;
    std::vector<ENetPeer*> peers;
    for (int i = 0; i < kClients; ++i) {
        // Each client has a host of its own with a single peer, hence its own socket, like three
        // separate players.
        hosts.push_back(enet_host_create(nullptr, 1, platform::relay::kChannelCount, 0, 0));
        // This only begins the connection; it completes when the loop below services the host and
        // gets a CONNECT event.
        peers.push_back(enet_host_connect(hosts.back(), &target, platform::relay::kChannelCount, 0));
    }
    int connected = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (connected < kClients && std::chrono::steady_clock::now() < deadline) {
        for (ENetHost* h : hosts) {
            ENetEvent e;
            while (enet_host_service(h, &e, 0) > 0) connected += e.type == ENET_EVENT_TYPE_CONNECT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::vector<std::uint8_t> packet(kPacketSize, 0x5a);
    bool ok = connected == kClients;
    // There is no early return here, because the echo thread must still be joined and the hosts
    // destroyed. After SkipWithError the timed loop doesn't run its body, and control falls
    // through to the clean-up.
    if (!ok) state.SkipWithError("the echo clients did not connect");
    for (auto _ : state) {
        for (int i = 0; i < kClients; ++i) {
            for (int k = 0; k < kBatch; ++k) platform::relay::SendPacket(peers[i], platform::relay::kReliableChannel, packet);
            enet_host_flush(hosts[i]);
        }
        int back = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition also sets ok, but only while echoes are outstanding: once back reaches 96
        // the clock isn't read, so ok stays true. It turns false only when ten seconds pass first.
        while (back < kClients * kBatch && (ok = std::chrono::steady_clock::now() < until)) {
            for (ENetHost* h : hosts) {
                ENetEvent e;
                while (enet_host_service(h, &e, 0) > 0) {
                    if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
                    ++back;
                    enet_packet_destroy(e.packet);
                }
            }
        }
        if (!ok) {
            state.SkipWithError("the echo did not come back");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kClients * kBatch);
    // The thread must have ended before the server it uses is destroyed.
    stop = true;
    echo.join();
    for (ENetHost* h : hosts) enet_host_destroy(h);
    enet_host_destroy(server);
}
BENCHMARK(BM_EnetEchoThreeClients)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
