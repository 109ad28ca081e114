/*
 * Runs an ENet relay on its own thread: Start opens the port, and Run hands connect, receive and
 * disconnect events to the handlers. A new connection is sent a challenge, proves in its hello
 * that it knows the allocation's secret, and is then bound into a Room as host or client. From
 * then on OnData opens each packet with the sender's cipher and seals it again with the
 * receiver's. The handlers use connections_ and rooms_ without a lock, so Stop joins the thread
 * before it clears them. RelayAllocations supplies the secrets and is told when a host binds or
 * leaves.
 */
#include "services/RelayServer.h"

#include "engine/Log.h"

#include "platform/online/RelayEnet.h"

#include <enet/enet.h>
#include <sodium.h>

#include <mutex>
#include <optional>

namespace services {

namespace relay = platform::relay;
using relay::MessageType;
using relay::RefuseReason;
using relay::Role;

// Lives from OnConnect to OnDisconnect. The allocation, role, mode and id hold plain defaults
// until `bound` is set, so they mean nothing before that.
struct RelayServer::Connection {
    ENetPeer* peer = nullptr;
    bool bound = false;
    std::chrono::steady_clock::time_point connectedAt;
    relay::KeyPair relayKeys;
    relay::Challenge challenge;
    relay::AllocationId allocation{};
    Role role = Role::Client;
    relay::Mode mode = relay::Mode::Dtls;
    std::uint32_t id = 0;
    relay::ConnectionCipher cipher;
    bool warned = false;
    bool refused = false;
};

// The peers are not owned here; OnDisconnect takes them out. `host` is null while clients that
// bound early wait for their host.
struct RelayServer::Room {
    ENetPeer* host = nullptr;
    std::map<std::uint32_t, ENetPeer*> clients;
    // Counts up without reuse while the room exists: if clients 1 and 2 bind and 1 leaves, the
    // next becomes 3, so a message still addressed to 1 cannot reach a newcomer.
    std::uint32_t nextClientId = 1;
    int maxConnections = 0;
};

RelayServer::RelayServer(RelayAllocations& allocations, RelayServerSettings settings)
    : allocations_(allocations), settings_(std::move(settings)) {}

RelayServer::~RelayServer() { Stop(); }

bool RelayServer::Start(std::string& error) {
    if (!relay::StartEnet() || !relay::EnsureSodium()) {
        error = "the network or crypto library failed to start";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings_.bindAddress.c_str()) != 0) {
        error = "relay bind address '" + settings_.bindAddress + "' is not an IPv4 address";
        return false;
    }
    address.port = static_cast<enet_uint16>(settings_.port);
    host_ = enet_host_create(&address, settings_.maxPeers, relay::kChannelCount, 0, 0);
    if (!host_) {
        error = "cannot open the relay port " + std::to_string(settings_.port);
        return false;
    }
    host_->maximumPacketSize = relay::kMaxPacket;
    host_->maximumWaitingData = 64 * relay::kMaxPacket;
    ENetAddress bound{};
    // Reads back the port really bound, which differs from the setting when that is 0 and the
    // system picks one.
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    // Cleared before the thread starts; left true by an earlier Stop, it would end Run at once.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// The thread is joined before the host is destroyed because Run uses it until its last line. A
// second call finds nothing joinable and a null host_, so the destructor may follow an explicit
// Stop.
void RelayServer::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        thread_.join();
    }
    if (host_) {
        enet_host_destroy(host_);
        host_ = nullptr;
    }
    connections_.clear();
    rooms_.clear();
}

void RelayServer::Run() {
    while (!stop_) {
        ENetEvent event;
        // Waits up to 2 ms for a first event; enet_host_check_events then drains what is already
        // queued without waiting. The stop flag and the timed checks get their turn between such
        // batches.
        int got = enet_host_service(host_, &event, 2);
        while (got > 0) {
            // One bad event must not take the relay down: log it and go on.
            try {
                switch (event.type) {
                    case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
                    case ENET_EVENT_TYPE_RECEIVE:
                        OnReceive(event.peer, event.channelID, std::span(event.packet->data, event.packet->dataLength));
                        break;
                    case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
                    case ENET_EVENT_TYPE_NONE: break;
                }
            } catch (const std::exception& e) {
                eng::LogError(std::string("relay: an event failed: ") + e.what());
            }
            // The receiver of an event owns its packet. Freeing it after the try block covers a
            // handler that threw, and handlers must not keep the span they were given.
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            got = enet_host_check_events(host_, &event);
        }
        if (got < 0) eng::LogError("relay: the network layer reported an error");
        DisconnectLateHellos();
        DropOrphanedClients();
    }
    // Tell everyone the relay is going away.
    for (auto& [peer, conn] : connections_) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(host_);
}

std::string RelayServer::Describe(const Connection& conn) const {
    char ip[64] = "?";
    enet_address_get_host_ip(&conn.peer->address, ip, sizeof ip);
    std::string text = std::string(ip) + ":" + std::to_string(conn.peer->address.port);
    // Left out before binding, when the defaults would make any peer read as client 0.
    if (conn.bound)
        text += " (" + std::string(conn.role == Role::Host ? "host" : "client " + std::to_string(conn.id)) +
                " of allocation " + RelayAllocations::Label(conn.allocation) + ")";
    return text;
}

void RelayServer::OnConnect(ENetPeer* peer) {
    auto conn = std::make_unique<Connection>();
    conn->peer = peer;
    conn->connectedAt = std::chrono::steady_clock::now();
    conn->relayKeys = relay::KeyPair::Generate();
    conn->challenge.relayKey = conn->relayKeys.publicKey;
    randombytes_buf(conn->challenge.nonce.data(), conn->challenge.nonce.size());
    // The pointer stays good after the move below, since moving a unique_ptr leaves the object
    // where it is.
    peer->data = conn.get();
    // Sent without a cipher, as no shared key exists until the peer's hello brings its own public
    // key.
    relay::SendPacket(peer, relay::kControlChannel, relay::EncodeChallenge(conn->challenge));
    connections_[peer] = std::move(conn);
}

void RelayServer::OnReceive(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    auto it = connections_.find(peer);
    if (it == connections_.end()) return;
    Connection& conn = *it->second;
    // Packets already queued may still arrive after a refusal; without this test a second hello
    // could bind a connection that is being closed.
    if (conn.refused) return;
    if (!conn.bound) {
        OnHello(conn, bytes);
        return;
    }
    OnData(conn, channel, bytes);
}

// Repeated calls do nothing, which DropOrphanedClients relies on: it may find the same client
// again before its disconnect completes.
void RelayServer::Refuse(Connection& conn, RefuseReason reason) {
    if (conn.refused) return;
    conn.refused = true;
    eng::LogWarning("relay: refused " + Describe(conn) + ": " + relay::RefuseReasonText(reason));
    Send(conn, relay::kControlChannel, relay::EncodeRefused(reason));   // sealed once bound
    // The delayed form lets the queued refusal go out before the connection closes.
    enet_peer_disconnect_later(conn.peer, 0);
}

// The secret is checked before the room is consulted, so a peer without it is not told whether the
// host is present or the room full.
void RelayServer::OnHello(Connection& conn, std::span<const std::uint8_t> bytes) {
    const std::optional<relay::Hello> hello = relay::DecodeHello(bytes);
    if (!hello) return Refuse(conn, RefuseReason::BadHello);
    const auto binding = allocations_.Lookup(hello->allocation, hello->role);
    if (!binding) return Refuse(conn, RefuseReason::UnknownAllocation);
    if (!relay::HelloTagValid(*hello, conn.challenge, binding->secret)) return Refuse(conn, RefuseReason::BadCredentials);

    // Creates the room on the first verified hello, whether from the host or a client.
    Room& room = rooms_[hello->allocation];
    room.maxConnections = binding->maxConnections;
    if (hello->role == Role::Host && room.host) return Refuse(conn, RefuseReason::HostTaken);
    // With a limit of 10, the tenth client sees 9 bound and gets in, the eleventh sees 10 and is
    // refused. A client that is being disconnected counts until OnDisconnect removes it.
    if (hello->role == Role::Client && static_cast<int>(room.clients.size()) >= room.maxConnections)
        return Refuse(conn, RefuseReason::Full);

    if (hello->mode == relay::Mode::Dtls) {
        // Must come before Bind, which wipes the relay's secret key, and before the welcome, which
        // is sealed with this cipher.
        auto cipher = relay::ConnectionCipher::ForRelay(conn.relayKeys, hello->peerKey, binding->secret, hello->allocation);
        if (!cipher) return Refuse(conn, RefuseReason::BadHello);
        conn.cipher = std::move(*cipher);
    }
    Bind(conn, *hello, room);
    Send(conn, relay::kControlChannel, relay::EncodeWelcome(conn.id));
    AnnounceToHost(conn, room);
}

void RelayServer::Bind(Connection& conn, const relay::Hello& hello, Room& room) {
    // The key pair has done its work once the cipher is derived. sodium_memzero is used because a
    // plain memset may be optimised away.
    sodium_memzero(conn.relayKeys.secretKey.data(), conn.relayKeys.secretKey.size());
    conn.bound = true;
    conn.allocation = hello.allocation;
    conn.role = hello.role;
    conn.mode = hello.mode;
    if (conn.role == Role::Host) {
        conn.id = relay::kHostConnectionId;
        room.host = conn.peer;
        // Ends expiry by time; from here the allocation lasts until OnDisconnect closes it for
        // this host.
        allocations_.HostBound(conn.allocation);
    } else {
        conn.id = room.nextClientId++;
        room.clients[conn.id] = conn.peer;
    }
    eng::LogInfo("relay: bound " + Describe(conn) + ", mode " + relay::ModeName(conn.mode) +
                 (conn.cipher.encrypting() ? " (X25519 key exchange, XChaCha20-Poly1305)" : " (in the clear)"));
}

// Called after the welcome, so a host learns its own id before it hears of clients. If clients 1
// and 2 were waiting, a binding host gets two events; client 3 arriving later causes one.
void RelayServer::AnnounceToHost(const Connection& conn, const Room& room) {
    // The host hears of every client, whichever of them bound first.
    if (!room.host) return;
    Connection& host = *connections_.at(room.host);
    if (conn.role == Role::Client) {
        Send(host, relay::kControlChannel, relay::EncodePeerEvent(MessageType::PeerJoined, conn.id));
        return;
    }
    for (const auto& [id, peer] : room.clients)
        Send(host, relay::kControlChannel, relay::EncodePeerEvent(MessageType::PeerJoined, id));
}

// Everything after the challenge goes out through here, sealed with the receiving connection's own
// cipher.
void RelayServer::Send(Connection& conn, std::uint8_t channel, std::span<const std::uint8_t> message) {
    relay::SendPacket(conn.peer, channel, conn.cipher.Seal(channel, message));
}

// Each drop is counted but only the first per connection is logged, so a stream of bad packets
// does not fill the log. The connection stays open.
void RelayServer::Drop(Connection& conn, const std::string& why) {
    ++dropped_;
    if (conn.warned) return;
    conn.warned = true;
    eng::LogWarning("relay: dropped a packet from " + Describe(conn) + ": " + why +
                    " (later drops of this connection are not logged)");
}

void RelayServer::OnData(Connection& conn, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    if (channel >= relay::kChannelCount) return Drop(conn, "no such channel");
    const std::optional<relay::Bytes> opened = conn.cipher.Open(channel, bytes);
    if (!opened) return Drop(conn, "it does not open with the connection's key");
    const std::optional<relay::Message> message = relay::DecodeMessage(*opened);
    auto roomIt = rooms_.find(conn.allocation);
    if (roomIt == rooms_.end()) return Drop(conn, "the allocation is closed");
    Room& room = roomIt->second;
    // Handled ahead of the data test below, which would drop it. A kick from a client falls
    // through to that drop, and one naming an absent client is ignored, as that client may just
    // have left.
    if (message && message->type == MessageType::Kick && conn.role == Role::Host) {
        auto client = room.clients.find(message->peer);
        // Only starts the disconnect; the room is updated and the host told when OnDisconnect
        // runs.
        if (client != room.clients.end()) enet_peer_disconnect_later(client->second, 0);
        return;
    }
    if (!message || message->type != MessageType::Data || channel == relay::kControlChannel)
        return Drop(conn, "not a data message");

    ENetPeer* target = nullptr;
    if (conn.role == Role::Host) {
        auto client = room.clients.find(message->peer);
        if (client == room.clients.end()) return Drop(conn, "no client " + std::to_string(message->peer));
        target = client->second;
    } else {
        if (message->peer != relay::kHostConnectionId) return Drop(conn, "clients may only send to their host");
        if (!room.host) return Drop(conn, "the host is not connected");
        target = room.host;
    }
    // The peer field changes meaning on the way: the sender put the target there, the receiver
    // finds the sender. Client 3's message reaches the host marked 3, and that id comes from the
    // bound connection, not from the packet.
    Send(*connections_.at(target), channel, relay::EncodeData(conn.id, message->payload));
    ++forwarded_;
}

void RelayServer::OnDisconnect(ENetPeer* peer) {
    auto it = connections_.find(peer);
    if (it == connections_.end()) return;
    // Taken out of the map but kept alive to the end of the function, as the log line, the room
    // lookup and Close still read it.
    std::unique_ptr<Connection> conn = std::move(it->second);
    connections_.erase(it);
    peer->data = nullptr;
    if (!conn->bound) return;
    eng::LogInfo("relay: " + Describe(*conn) + " left");
    auto roomIt = rooms_.find(conn->allocation);
    if (roomIt == rooms_.end()) return;
    Room& room = roomIt->second;
    if (conn->role == Role::Host) {
        // Runs before the room is erased because it walks the room's client list. When those
        // clients disconnect in turn, they find no room and return above.
        for (const auto& [id, client] : room.clients) {
            if (auto c = connections_.find(client); c != connections_.end()) Refuse(*c->second, RefuseReason::HostGone);
        }
        rooms_.erase(roomIt);
        allocations_.Close(conn->allocation);
        return;
    }
    room.clients.erase(conn->id);
    // Without a host there is nobody to tell, and the last waiting client takes the room with it.
    // A room with a host stays even when empty.
    if (room.host) Send(*connections_.at(room.host), relay::kControlChannel,
                        relay::EncodePeerEvent(MessageType::PeerLeft, conn->id));
    else if (room.clients.empty()) rooms_.erase(roomIt);
}

void RelayServer::DropOrphanedClients() {
    const auto now = std::chrono::steady_clock::now();
    // Run comes here every few milliseconds, and Lookup takes the allocations' mutex for each
    // waiting room, so the check is held to four times a second.
    if (now - lastOrphanCheck_ < std::chrono::milliseconds(250)) return;
    lastOrphanCheck_ = now;
    // Clients that bound before their host wait only while the allocation lives.
    for (auto& [id, room] : rooms_) {
        // Only the presence of a result counts. Lookup also removes an overdue allocation, so this
        // call is what notices the expiry. The room itself goes later, in OnDisconnect, which
        // keeps rooms_ unchanged during the loop.
        if (room.host || room.clients.empty() || allocations_.Lookup(id, Role::Client)) continue;
        for (const auto& [clientId, peer] : room.clients)
            if (auto c = connections_.find(peer); c != connections_.end()) Refuse(*c->second, RefuseReason::UnknownAllocation);
    }
}

void RelayServer::DisconnectLateHellos() {
    const auto now = std::chrono::steady_clock::now();
    for (auto& [peer, conn] : connections_) {
        // The state test skips peers already on their way out, such as those refused before
        // binding.
        if (!conn->bound && now - conn->connectedAt > settings_.helloTimeout && peer->state == ENET_PEER_STATE_CONNECTED) {
            eng::LogWarning("relay: " + Describe(*conn) + " did not bind in time");
            enet_peer_disconnect_later(peer, 0);
            // Restarts the timeout, so the next pass does not log the same peer again.
            conn->connectedAt = now;   // once
        }
    }
}

}  // namespace services
