#pragma once
// The packet transport the game's networking layer runs over: one host and its clients,
// meeting at the relay. Main thread only. The owner pumps it once a frame with
// PollEvent until it returns false; connects, disconnects and packets arrive only there.
// On the host every client is a peer with its own id (1, 2, ...); on a client the only
// peer is the host, kServerPeer.
#include "platform/online/OnlineTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

using PeerId = std::uint32_t;
inline constexpr PeerId kServerPeer = 0;

enum class Delivery { Reliable, Unreliable };

enum class TransportEventType {
    Connected,     // host: a client came in; client: the host is reachable
    Disconnected,  // a peer left or was lost; on a client, also a failed start
    Data,          // a packet from `peer`
};

struct TransportEvent {
    TransportEventType type = TransportEventType::Data;
    PeerId peer = kServerPeer;
    std::vector<std::uint8_t> payload;   // Data only
    std::string reason;                  // Disconnected: why, one line, no secrets
};

class ITransport {
public:
    // Packets longer than this are refused by Send and dropped on receipt.
    static constexpr std::size_t kMaxPacketSize = 16 * 1024;

    virtual ~ITransport() = default;

    // Must be set before a start; the next start goes through this relay allocation.
    virtual void SetRelayServerData(const RelayServerData& data) = 0;
    // Starts listening as the host (server plus local client) / as a client. False when
    // the start failed at once (no relay data, bad endpoint); a client that cannot reach
    // the host later reports Disconnected(kServerPeer).
    virtual bool StartHost() = 0;
    virtual bool StartClient() = 0;
    // Stops and drops every peer; no events afterwards.
    virtual void Shutdown() = 0;
    virtual bool IsListening() const = 0;

    // False (and nothing sent) when not listening, the peer is unknown or the packet too long.
    virtual bool Send(PeerId peer, std::span<const std::uint8_t> packet, Delivery delivery) = 0;
    // Host only: drops a client.
    virtual void DisconnectPeer(PeerId peer) = 0;

    // Pumps the network and hands out the next event; false when there is none.
    virtual bool PollEvent(TransportEvent& out) = 0;

    // How packets really travel, for the log: e.g. "dtls (encrypted)" or "udp (clear)".
    virtual std::string ConnectionMode() const = 0;
};

}  // namespace platform
