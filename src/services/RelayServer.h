#pragma once
// The relay: one ENet host on its own thread. Each peer of an allocation binds its
// connection with the authenticated hello of the relay protocol; after that the relay
// forwards data between the allocation's host and its clients, stamping the real sender's
// connection id on every packet (clients can reach only their host), and tells the host
// when clients come and go. When the host leaves, its clients are disconnected and the
// allocation is closed. Peers that do not bind in time, or that send a bad hello, are
// disconnected; bad packets are dropped with one log line per connection.
#include "platform/online/RelayProtocol.h"
#include "services/RelayAllocations.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;

namespace services {

struct RelayServerSettings {
    std::string bindAddress = "127.0.0.1";
    int port = 0;                       // 0: a free port
    std::size_t maxPeers = 1024;        // ENet allows at most 4095
    std::chrono::milliseconds helloTimeout{5000};
};

class RelayServer {
public:
    RelayServer(RelayAllocations& allocations, RelayServerSettings settings);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // Binds and starts the relay thread; false with `error` set when the port cannot be had.
    bool Start(std::string& error);
    void Stop();
    int port() const { return port_; }

    std::uint64_t forwardedCount() const { return forwarded_.load(); }
    std::uint64_t droppedCount() const { return dropped_.load(); }

private:
    struct Connection;
    struct Room;

    void Run();
    void OnConnect(_ENetPeer* peer);
    void OnReceive(_ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void OnDisconnect(_ENetPeer* peer);
    void OnHello(Connection& conn, std::span<const std::uint8_t> bytes);
    void Bind(Connection& conn, const platform::relay::Hello& hello, Room& room);
    void AnnounceToHost(const Connection& conn, const Room& room);
    void OnData(Connection& conn, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void Refuse(Connection& conn, platform::relay::RefuseReason reason);
    void Send(Connection& conn, std::uint8_t channel, std::span<const std::uint8_t> message);
    void Drop(Connection& conn, const std::string& why);
    void DisconnectLateHellos();
    void DropOrphanedClients();
    std::string Describe(const Connection& conn) const;

    RelayAllocations& allocations_;
    RelayServerSettings settings_;
    _ENetHost* host_ = nullptr;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> forwarded_{0};
    std::atomic<std::uint64_t> dropped_{0};
    std::map<_ENetPeer*, std::unique_ptr<Connection>> connections_;
    std::map<platform::relay::AllocationId, Room> rooms_;
    std::chrono::steady_clock::time_point lastOrphanCheck_{};
};

}  // namespace services
