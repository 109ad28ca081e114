#pragma once
// The packet transport over our relay service, on ENet. Main thread only: PollEvent pumps
// the network (handshake included), so the owner calls it every frame. The connection to
// the relay is bound to the allocation with the relay protocol's authenticated hello; with
// the connection type "dtls" every packet is sealed (X25519 key exchange, keys bound to the
// allocation, XChaCha20-Poly1305), with "udp" it travels in the clear; ConnectionMode says
// which. Packets longer than kMaxPacketSize are refused on send and dropped on receipt.
#include "platform/online/RelayProtocol.h"
#include "platform/online/Transport.h"

#include <deque>
#include <optional>
#include <set>
#include <string>

struct _ENetHost;
struct _ENetPeer;

namespace platform {

class RelayTransport final : public ITransport {
public:
    RelayTransport();
    ~RelayTransport() override;
    RelayTransport(const RelayTransport&) = delete;
    RelayTransport& operator=(const RelayTransport&) = delete;

    void SetRelayServerData(const RelayServerData& data) override;
    bool StartHost() override;
    bool StartClient() override;
    void Shutdown() override;
    bool IsListening() const override { return host_ != nullptr; }
    bool Send(PeerId peer, std::span<const std::uint8_t> packet, Delivery delivery) override;
    void DisconnectPeer(PeerId peer) override;
    bool PollEvent(TransportEvent& out) override;
    std::string ConnectionMode() const override;

    // True once the relay has accepted this connection.
    bool bound() const { return state_ == State::Bound; }
    // Sends what is queued now rather than on the next poll.
    void Flush();

private:
    enum class State { Idle, Connecting, AwaitWelcome, Bound };

    bool Start(relay::Role role);
    void OnPacket(std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void OnChallenge(std::span<const std::uint8_t> bytes);
    void OnMessage(std::uint8_t channel, const relay::Message& message);
    void Lost(const std::string& reason);
    void SendSealed(std::uint8_t channel, std::span<const std::uint8_t> message);
    void WarnOnce(const std::string& what);

    std::optional<RelayServerData> data_;
    relay::Role role_ = relay::Role::Client;
    relay::Mode mode_ = relay::Mode::Dtls;
    relay::AllocationId allocation_{};
    relay::Key secret_{};
    relay::ConnectionCipher cipher_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* relayPeer_ = nullptr;
    State state_ = State::Idle;
    std::uint32_t ownId_ = 0;
    std::set<PeerId> peers_;              // host: connected clients
    std::deque<TransportEvent> events_;
    bool warned_ = false;
};

}  // namespace platform
