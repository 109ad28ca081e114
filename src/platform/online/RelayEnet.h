#pragma once
// The few ENet steps the relay and its transport share.
#include "platform/online/RelayProtocol.h"

#include <enet/enet.h>

namespace platform::relay {

// Starts ENet once per process; false when it cannot start.
inline bool StartEnet() {
    static const bool started = enet_initialize() == 0;
    return started;
}

// Queues one packet on `channel`: reliable except on the unreliable data channel. A packet
// ENet does not take (the peer is going away) is freed here; false then.
inline bool SendPacket(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    const enet_uint32 flags = channel == kUnreliableChannel ? 0 : ENET_PACKET_FLAG_RELIABLE;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return false;
    if (enet_peer_send(peer, channel, packet) == 0) return true;
    enet_packet_destroy(packet);
    return false;
}

}  // namespace platform::relay
