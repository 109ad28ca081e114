/*
 * Runs one ENet connection to a relay and turns what arrives on it into a queue of transport
 * events for the host or client role. Starting only opens the socket and begins connecting; each
 * later step happens inside PollEvent. There the state goes from Connecting to AwaitWelcome once
 * the challenge is answered, then to Bound on the welcome, and Send and DisconnectPeer do nothing
 * before that. Received packets pass from OnPacket through the cipher to OnMessage, which checks
 * them against the role and the set of known peers before queuing an event. A lost connection
 * queues its closing events and returns to Idle, while Shutdown also discards the queue.
 */
#include "platform/online/RelayTransport.h"

#include "engine/Log.h"

#include "platform/online/RelayEnet.h"

#include <enet/enet.h>
#include <sodium.h>

namespace platform {

namespace {

// ENet's time-out bounds for the relay connection: a relay that acknowledges nothing counts
// as lost after 3 s to about 8 s (retries included); one that cannot be reached, likewise.
constexpr enet_uint32 kRelayTimeoutMs = 3000;

const char* RoleName(relay::Role role) { return role == relay::Role::Host ? "host" : "client"; }

}  // namespace

RelayTransport::RelayTransport() = default;

RelayTransport::~RelayTransport() { Shutdown(); }

// Only Start reads this data, so a change during a running session takes effect at the next start.
// Shutdown keeps it, which allows a restart without setting it again.
void RelayTransport::SetRelayServerData(const RelayServerData& data) { data_ = data; }

bool RelayTransport::StartHost() { return Start(relay::Role::Host); }
bool RelayTransport::StartClient() { return Start(relay::Role::Client); }

// True means that connecting has begun, not that the relay accepted us; a later failure arrives as
// a Disconnected event.
bool RelayTransport::Start(relay::Role role) {
    Shutdown();
    if (!data_) {
        eng::LogError("relay transport: no relay data set before the start");
        return false;
    }
    const std::optional<relay::Mode> mode = relay::ParseMode(data_->connectionType);
    if (!mode) {
        eng::LogError("relay transport: unknown connection type '" + data_->connectionType + "'");
        return false;
    }
    // The length check also protects the copy into the fixed 32-byte secret_ further down.
    if (data_->key.size() != relay::kKeySize || !relay::FromHex(data_->allocationId, allocation_)) {
        eng::LogError("relay transport: the relay data carries no usable allocation");
        return false;
    }
    if (!relay::StartEnet() || !relay::EnsureSodium()) {
        eng::LogError("relay transport: the network or crypto library failed to start");
        return false;
    }
    ENetAddress address{};
    // Takes a literal IP address only, so no name lookup can block the main thread here.
    if (enet_address_set_host_ip(&address, data_->endpoint.host.c_str()) != 0 || data_->endpoint.port == 0) {
        eng::LogError("relay transport: relay address '" + data_->endpoint.host + "' is not usable");
        return false;
    }
    address.port = data_->endpoint.port;
    // The null address and single peer slot make this an outgoing-only host; the two zeros leave
    // bandwidth unlimited.
    host_ = enet_host_create(nullptr, 1, relay::kChannelCount, 0, 0);
    if (!host_) {
        eng::LogError("relay transport: cannot open a local port");
        return false;
    }
    // 16 * 1024 + 64 = 16448 bytes: the largest payload plus room for header and seal.
    host_->maximumPacketSize = relay::kMaxPacket;
    relayPeer_ = enet_host_connect(host_, &address, relay::kChannelCount, 0);
    if (!relayPeer_) {
        Shutdown();
        eng::LogError("relay transport: cannot start connecting to the relay");
        return false;
    }
    // The 0 keeps ENet's default retry limit; the other two values bound the time-out at 3000 and
    // 6000 ms.
    enet_peer_timeout(relayPeer_, 0, kRelayTimeoutMs, kRelayTimeoutMs * 2);
    std::copy(data_->key.begin(), data_->key.end(), secret_.begin());
    role_ = role;
    mode_ = *mode;
    state_ = State::Connecting;
    eng::LogInfo(std::string("relay transport: connecting to the relay as ") + RoleName(role) + ", asking for " +
                 relay::ModeName(mode_));
    return true;
}

// Can be called in any state, also twice or after Lost, because the ENet calls are skipped once
// host_ is null. Events not yet polled are dropped, so a new session never reports those of the
// old one.
void RelayTransport::Shutdown() {
    if (host_) {
        // Tells the relay at once instead of leaving it to time out; ENet raises no local event
        // for this.
        if (relayPeer_) enet_peer_disconnect_now(relayPeer_, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    host_ = nullptr;
    relayPeer_ = nullptr;
    state_ = State::Idle;
    cipher_ = {};
    sodium_memzero(secret_.data(), secret_.size());
    peers_.clear();
    events_.clear();
    warned_ = false;
}

std::string RelayTransport::ConnectionMode() const {
    if (state_ != State::Bound) return "not connected";
    // Asks the cipher in use rather than mode_, so the text reports what really happens to
    // packets.
    return cipher_.encrypting() ? "dtls (encrypted: X25519 key exchange, XChaCha20-Poly1305)" : "udp (clear)";
}

// One flag covers all reasons: after the first drop the rest stay silent until Shutdown resets it,
// so a run of bad packets cannot flood the log.
void RelayTransport::WarnOnce(const std::string& what) {
    if (warned_) return;
    warned_ = true;
    eng::LogWarning("relay transport: dropped a packet: " + what + " (later drops are not logged)");
}

void RelayTransport::SendSealed(std::uint8_t channel, std::span<const std::uint8_t> message) {
    // Both calls must get the same channel, since the nonce counters are kept per channel and the
    // receiver opens with the one the packet arrived on.
    relay::SendPacket(relayPeer_, channel, cipher_.Seal(channel, message));
}

bool RelayTransport::Send(PeerId peer, std::span<const std::uint8_t> packet, Delivery delivery) {
    if (state_ != State::Bound || packet.size() > kMaxPacketSize) return false;
    // A host may send only to announced clients: with 1 and 2 in peers_, sending to 3 returns
    // false. A client may address only the server.
    if (role_ == relay::Role::Host ? !peers_.count(peer) : peer != kServerPeer) return false;
    const std::uint8_t channel = delivery == Delivery::Reliable ? relay::kReliableChannel : relay::kUnreliableChannel;
    SendSealed(channel, relay::EncodeData(peer, packet));
    return true;
}

// Leaves peers_ alone: the entry is removed and Disconnected queued when the relay's PeerLeft
// arrives.
void RelayTransport::DisconnectPeer(PeerId peer) {
    if (state_ != State::Bound || role_ != relay::Role::Host || !peers_.count(peer)) return;
    SendSealed(relay::kControlChannel, relay::EncodePeerEvent(relay::MessageType::Kick, peer));
}

// Shutdown discards what ENet still has queued, so call this first to give a last message a chance
// to leave.
void RelayTransport::Flush() {
    if (host_) enet_host_flush(host_);
}

// Queues the closing events behind those already waiting, so data received earlier is still
// delivered first. A host with clients 1 and 2 gets three Disconnected events: 1, 2, then the
// server.
void RelayTransport::Lost(const std::string& reason) {
    eng::LogWarning(std::string("relay transport: ") + RoleName(role_) + " lost the relay: " + reason);
    std::set<PeerId> peers = std::move(peers_);
    for (PeerId p : peers) events_.push_back({TransportEventType::Disconnected, p, {}, "the relay connection ended"});
    events_.push_back({TransportEventType::Disconnected, kServerPeer, {}, reason});
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    relayPeer_ = nullptr;
    state_ = State::Idle;
    cipher_ = {};
}

void RelayTransport::OnChallenge(std::span<const std::uint8_t> bytes) {
    const std::optional<relay::Challenge> challenge = relay::DecodeChallenge(bytes);
    if (!challenge) return Lost("the relay does not speak our protocol");
    const relay::KeyPair keys = relay::KeyPair::Generate();
    relay::Hello hello;
    hello.role = role_;
    hello.mode = mode_;
    hello.allocation = allocation_;
    hello.peerKey = keys.publicKey;
    // Sent without the cipher, because the relay needs the peer key in this hello before it can
    // derive the session keys.
    relay::SendPacket(relayPeer_, relay::kControlChannel, relay::EncodeHello(hello, *challenge, secret_));
    if (mode_ == relay::Mode::Dtls) {
        auto cipher = relay::ConnectionCipher::ForPeer(keys, challenge->relayKey, secret_, allocation_);
        if (!cipher) return Lost("the relay's key is not usable");
        // Must be in place before the next packet is handled, as the welcome already goes through
        // Open. In "udp" mode cipher_ stays the pass-through.
        cipher_ = std::move(*cipher);
    }
    state_ = State::AwaitWelcome;
}

void RelayTransport::OnPacket(std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    if (state_ == State::Connecting) return OnChallenge(bytes);
    // Has to come before Open, whose counters exist only for channels 0 to 2.
    if (channel >= relay::kChannelCount) return WarnOnce("no such channel");
    const std::optional<relay::Bytes> opened = cipher_.Open(channel, bytes);
    if (!opened) {
        // A hello the relay turned down is answered in the clear, before any key exists.
        const auto refusal = state_ == State::AwaitWelcome ? relay::DecodeMessage(bytes) : std::nullopt;
        // Once Bound, refusal stays empty, so a clear Refused that fails to open is merely dropped
        // and does not end the session.
        if (refusal && refusal->type == relay::MessageType::Refused)
            return Lost(std::string("refused: ") + relay::RefuseReasonText(refusal->reason));
        return WarnOnce("it does not open with the connection's key");
    }
    // The message's payload points into opened, which therefore has to live until OnMessage
    // returns.
    const std::optional<relay::Message> message = relay::DecodeMessage(*opened);
    if (!message) return WarnOnce("not a relay message, or too long");
    OnMessage(channel, *message);
}

void RelayTransport::OnMessage(std::uint8_t channel, const relay::Message& message) {
    using relay::MessageType;
    // This first switch holds the messages allowed before Bound; the check after it keeps the
    // others out until the welcome.
    switch (message.type) {
        case MessageType::Welcome:
            if (state_ != State::AwaitWelcome) return WarnOnce("a second welcome");
            state_ = State::Bound;
            ownId_ = message.peer;
            eng::LogInfo(std::string("relay transport: joined the relay as ") + RoleName(role_) + ", mode " +
                         ConnectionMode());
            // The host gets no event for its own welcome; its Connected events come from
            // PeerJoined.
            if (role_ == relay::Role::Client) events_.push_back({TransportEventType::Connected, kServerPeer, {}, {}});
            return;
        case MessageType::Refused: return Lost(std::string("refused: ") + relay::RefuseReasonText(message.reason));
        default: break;
    }
    if (state_ != State::Bound) return WarnOnce("a message before the welcome");
    switch (message.type) {
        case MessageType::PeerJoined:
            // The insert comes last so that it runs only for a valid announcement. It also catches
            // repeats: a second PeerJoined for 1 inserts nothing and is dropped.
            if (role_ != relay::Role::Host || message.peer == kServerPeer || !peers_.insert(message.peer).second)
                return WarnOnce("an unexpected peer announcement");
            events_.push_back({TransportEventType::Connected, message.peer, {}, {}});
            return;
        case MessageType::PeerLeft:
            if (role_ != relay::Role::Host || !peers_.erase(message.peer)) return WarnOnce("an unknown peer left");
            events_.push_back({TransportEventType::Disconnected, message.peer, {}, "the client left the relay"});
            return;
        case MessageType::Data: {
            if (channel == relay::kControlChannel) return WarnOnce("data on the control channel");
            // ENet keeps order only within a channel, so data can arrive after the PeerLeft sent
            // on channel 0. This check drops it, and no Data event follows that peer's
            // Disconnected.
            const bool fromKnownPeer = role_ == relay::Role::Host ? peers_.count(message.peer) > 0
                                                                  : message.peer == kServerPeer;
            if (!fromKnownPeer) return WarnOnce("data from an unknown peer");
            // Copies the payload, since the event outlives the packet buffer.
            events_.push_back({TransportEventType::Data, message.peer,
                               std::vector<std::uint8_t>(message.payload.begin(), message.payload.end()), {}});
            return;
        }
        default: return WarnOnce("an unexpected message type");
    }
}

bool RelayTransport::PollEvent(TransportEvent& out) {
    // The network is serviced only when no event is waiting. Handshake packets and drops queue
    // nothing, so the loop goes on until an event appears, ENet has no more, or Lost has cleared
    // host_.
    while (events_.empty() && host_) {
        ENetEvent event;
        if (enet_host_service(host_, &event, 0) <= 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_RECEIVE:
                OnPacket(event.channelID, std::span(event.packet->data, event.packet->dataLength));
                // A received packet belongs to us, not to the ENet host, so this holds even when
                // OnPacket ended in Lost and destroyed the host.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // ENet reports a failed connection attempt and a time-out as a disconnect too; the
                // state tells which text fits.
                Lost(state_ == State::Connecting ? "the relay cannot be reached" : "the relay closed the connection");
                break;
            // Nothing to do on connect, because the relay speaks first with its challenge.
            case ENET_EVENT_TYPE_CONNECT:
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    return true;
}

}  // namespace platform
