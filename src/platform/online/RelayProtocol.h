#pragma once
// The relay's wire format, shared by the relay server and the game's relay transport.
//
// Every peer of an allocation keeps one ENet connection to the relay. On connect the relay
// sends a challenge (its ephemeral X25519 key and 16 random bytes); the peer answers with a
// hello naming the allocation, its role (host or client), the connection mode and its own
// ephemeral key, authenticated with the role's secret of the allocation (a keyed BLAKE2b over
// the challenge and the hello). The relay checks the tag, so only a peer that was handed the
// allocation's secret by the lobby service can bind. In "dtls" mode both sides then derive a
// pair of session keys (X25519 key exchange, each key re-keyed with the role's secret, so the
// keys are bound to the allocation) and every later packet of the connection is sealed with
// XChaCha20-Poly1305 under a per-direction, per-channel counter nonce; a packet that fails to open is
// dropped. In "udp" mode packets travel in the clear after the authenticated hello.
//
// After the hello every packet is one message: a type byte, then fields, little-endian.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::relay {

constexpr std::uint8_t kProtocolVersion = 1;
// ENet channels: 0 control, 1 reliable data, 2 unreliable data.
constexpr std::uint8_t kControlChannel = 0;
constexpr std::uint8_t kReliableChannel = 1;
constexpr std::uint8_t kUnreliableChannel = 2;
constexpr std::size_t kChannelCount = 3;
// The largest payload one data message may carry; bigger ones are refused, never allocated.
constexpr std::size_t kMaxPayload = 16 * 1024;
// The largest ENet packet either side accepts (payload, header and seal).
constexpr std::size_t kMaxPacket = kMaxPayload + 64;

constexpr std::size_t kKeySize = 32;         // secrets and session keys
constexpr std::size_t kPublicKeySize = 32;   // X25519
constexpr std::size_t kChallengeSize = 16;
constexpr std::size_t kTagSize = 32;         // hello authentication tag
constexpr std::size_t kAllocationIdSize = 16;

using Key = std::array<std::uint8_t, kKeySize>;
using PublicKey = std::array<std::uint8_t, kPublicKeySize>;
using AllocationId = std::array<std::uint8_t, kAllocationIdSize>;
using Bytes = std::vector<std::uint8_t>;

enum class MessageType : std::uint8_t {
    Challenge = 1,    // relay -> peer, clear: version, relay key, challenge
    Hello = 2,        // peer -> relay, clear: version, role, mode, allocation, peer key, tag
    Welcome = 3,      // relay -> peer: own connection id
    PeerJoined = 4,   // relay -> host: a client's connection id
    PeerLeft = 5,     // relay -> host: a client's connection id
    Refused = 6,      // relay -> peer, clear: reason; the relay disconnects after it
    Data = 7,         // both ways: peer id (target when sent, source when received), payload
    Kick = 8,         // host -> relay: disconnect one of its clients
};

enum class Role : std::uint8_t { Host = 0, Client = 1 };
enum class Mode : std::uint8_t { Udp = 0, Dtls = 1 };

// Connection id of the host inside its allocation; clients get 1, 2, ...
constexpr std::uint32_t kHostConnectionId = 0;

enum class RefuseReason : std::uint8_t {
    BadHello = 1,
    UnknownAllocation = 2,
    BadCredentials = 3,
    HostTaken = 4,
    Full = 5,
    HostGone = 6,
};
const char* RefuseReasonText(RefuseReason reason);

// "udp" / "dtls" (the connection type names the game passes); nullopt for anything else.
std::optional<Mode> ParseMode(const std::string& connectionType);
const char* ModeName(Mode mode);

// Bounds-checked little-endian reading of one received packet.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool U8(std::uint8_t& out);
    bool U32(std::uint32_t& out);
    bool U64(std::uint64_t& out);
    template <std::size_t N>
    bool Fixed(std::array<std::uint8_t, N>& out) {
        if (remaining() < N) return Fail();
        for (std::size_t i = 0; i < N; ++i) out[i] = bytes_[pos_ + i];
        pos_ += N;
        return true;
    }
    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }
    std::size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
    bool ok() const { return ok_; }

private:
    bool Fail() {
        ok_ = false;
        return false;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Little-endian building of one packet.
class Writer {
public:
    Writer& U8(std::uint8_t v);
    Writer& U32(std::uint32_t v);
    Writer& U64(std::uint64_t v);
    Writer& Append(std::span<const std::uint8_t> bytes);
    Bytes& bytes() { return bytes_; }

private:
    Bytes bytes_;
};

struct Challenge {
    PublicKey relayKey{};
    std::array<std::uint8_t, kChallengeSize> nonce{};
};
Bytes EncodeChallenge(const Challenge& c);
std::optional<Challenge> DecodeChallenge(std::span<const std::uint8_t> packet);

struct Hello {
    Role role = Role::Client;
    Mode mode = Mode::Dtls;
    AllocationId allocation{};
    PublicKey peerKey{};
    std::array<std::uint8_t, kTagSize> tag{};
};
// Builds a hello whose tag proves knowledge of `secret` for this challenge.
Bytes EncodeHello(Hello hello, const Challenge& challenge, const Key& secret);
std::optional<Hello> DecodeHello(std::span<const std::uint8_t> packet);
// True when the hello's tag matches `secret` and `challenge` (constant time).
bool HelloTagValid(const Hello& hello, const Challenge& challenge, const Key& secret);

// One side's ephemeral X25519 pair.
struct KeyPair {
    PublicKey publicKey{};
    Key secretKey{};
    static KeyPair Generate();
};

// The sealing state of one connection ("dtls" mode), or a pass-through ("udp" mode).
class ConnectionCipher {
public:
    ConnectionCipher() = default;   // pass-through
    // Relay side: `own` is the relay's pair, `peer` the peer's public key.
    static std::optional<ConnectionCipher> ForRelay(const KeyPair& own, const PublicKey& peer, const Key& secret,
                                                    const AllocationId& allocation);
    // Peer side: `own` is the peer's pair, `relay` the relay's public key.
    static std::optional<ConnectionCipher> ForPeer(const KeyPair& own, const PublicKey& relay, const Key& secret,
                                                   const AllocationId& allocation);

    bool encrypting() const { return encrypting_; }
    // Seals one message sent on `channel` (each channel counts its own nonces, since ENet
    // keeps order only within a channel); the pass-through copies it.
    Bytes Seal(std::uint8_t channel, std::span<const std::uint8_t> message);
    // Opens one packet received on `channel`; nullopt when it is forged, replayed, out of
    // order, truncated or too big.
    std::optional<Bytes> Open(std::uint8_t channel, std::span<const std::uint8_t> packet);

private:
    static std::optional<ConnectionCipher> Derive(const Key& rx, const Key& tx, const Key& secret,
                                                  const AllocationId& allocation);
    bool encrypting_ = false;
    Key rx_{};
    Key tx_{};
    AllocationId allocation_{};
    std::array<std::uint64_t, kChannelCount> sendCounter_{};
    std::array<std::uint64_t, kChannelCount> highestReceived_{};   // counters start at 1
};

// Message bodies after the hello.
Bytes EncodeWelcome(std::uint32_t connectionId);
Bytes EncodePeerEvent(MessageType type, std::uint32_t connectionId);
Bytes EncodeRefused(RefuseReason reason);
Bytes EncodeData(std::uint32_t peer, std::span<const std::uint8_t> payload);

struct Message {
    MessageType type{};
    std::uint32_t peer = 0;          // Welcome, PeerJoined, PeerLeft, Data
    RefuseReason reason{};           // Refused
    std::span<const std::uint8_t> payload;   // Data: points into the decoded packet
};
// Decodes a message after the hello; nullopt for an unknown type, truncation or an oversized payload.
std::optional<Message> DecodeMessage(std::span<const std::uint8_t> packet);

// Hex text of bytes and back (allocation ids and secrets in the HTTP calls use base64).
std::string ToHex(std::span<const std::uint8_t> bytes);
bool FromHex(const std::string& text, std::span<std::uint8_t> out);
std::string ToBase64(std::span<const std::uint8_t> bytes);
bool FromBase64(const std::string& text, std::span<std::uint8_t> out);

// Makes sure libsodium is started (idempotent, thread-safe); false when it cannot start.
bool EnsureSodium();

}  // namespace platform::relay
