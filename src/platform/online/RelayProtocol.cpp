/*
 * Encodes and decodes the messages a relay and its peers exchange, and seals their traffic with
 * libsodium. A challenge carries the relay's key and a nonce; the hello that answers it carries a
 * tag keyed by the allocation's secret, which HelloTagValid recomputes. Each end then runs the key
 * exchange from its own side and builds a ConnectionCipher, whose Seal and Open keep counters per
 * channel and so must see messages in order. Decoders return nothing on short input, and
 * fixed-size messages with bytes left over are refused too.
 */
#include "platform/online/RelayProtocol.h"

#include <sodium.h>

#include <cstring>
#include <mutex>

namespace platform::relay {

namespace {

constexpr std::size_t kCounterSize = 8;
// 8 counter bytes plus the 16-byte authentication tag: 24 bytes, the size of a sealed empty
// message and so the least Open can accept.
constexpr std::size_t kSealOverhead = kCounterSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Both contexts are hashed with sizeof, so the closing zero byte counts on both ends. Their
// different text keeps the hello tag and the session keys apart although the same secret keys both
// hashes.
constexpr char kHelloContext[] = "ostrane relay hello v1";
constexpr char kKeyContext[] = "ostrane relay session v1";

// Low byte first whatever the machine's own order: 258 becomes 02 01 00 00 00 00 00 00.
void PutU64(std::uint8_t* out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t GetU64(const std::uint8_t* in) {
    std::uint64_t v = 0;
    // The cast comes before the shift because a byte promotes only to int, too narrow for shifts
    // up to 56.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return v;
}

// The nonce of one sealed message: its counter and channel; the key already names the direction.
std::array<std::uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> NonceFor(std::uint64_t counter,
                                                                                   std::uint8_t channel) {
    // Of the 24 bytes, 0 to 7 hold the counter, 8 the channel, and the rest stay zero. The channel
    // keeps equal counters on two channels from sharing a nonce under one key.
    std::array<std::uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> nonce{};
    PutU64(nonce.data(), counter);
    nonce[kCounterSize] = channel;
    return nonce;
}

// A keyed hash over the challenge and every hello field except the tag itself, so it gives the
// same result before the tag is filled in and after. The order of the updates is part of the
// protocol: both ends must hash the same bytes. The challenge's nonce ties a hello to that one
// challenge.
std::array<std::uint8_t, kTagSize> HelloTag(const Hello& hello, const Challenge& challenge, const Key& secret) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, secret.data(), secret.size(), kTagSize);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kHelloContext), sizeof kHelloContext);
    crypto_generichash_update(&state, challenge.relayKey.data(), challenge.relayKey.size());
    crypto_generichash_update(&state, challenge.nonce.data(), challenge.nonce.size());
    // Role and mode are hashed so that a hello altered in either no longer matches its tag.
    const std::uint8_t roleMode[2] = {static_cast<std::uint8_t>(hello.role), static_cast<std::uint8_t>(hello.mode)};
    crypto_generichash_update(&state, roleMode, sizeof roleMode);
    crypto_generichash_update(&state, hello.allocation.data(), hello.allocation.size());
    crypto_generichash_update(&state, hello.peerKey.data(), hello.peerKey.size());
    std::array<std::uint8_t, kTagSize> tag{};
    crypto_generichash_final(&state, tag.data(), tag.size());
    return tag;
}

// Re-keys an exchanged session key with the allocation's secret, binding it to the allocation.
Key BindKey(const Key& exchanged, const Key& secret, const AllocationId& allocation) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, secret.data(), secret.size(), kKeySize);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kKeyContext), sizeof kKeyContext);
    crypto_generichash_update(&state, exchanged.data(), exchanged.size());
    crypto_generichash_update(&state, allocation.data(), allocation.size());
    Key bound{};
    crypto_generichash_final(&state, bound.data(), bound.size());
    return bound;
}

}  // namespace

const char* RefuseReasonText(RefuseReason reason) {
    switch (reason) {
        case RefuseReason::BadHello: return "malformed hello";
        case RefuseReason::UnknownAllocation: return "unknown or expired allocation";
        case RefuseReason::BadCredentials: return "credentials do not match the allocation";
        case RefuseReason::HostTaken: return "the allocation already has its host";
        case RefuseReason::Full: return "the allocation is full";
        case RefuseReason::HostGone: return "the host has left the allocation";
    }
    // Reached for a value outside the enum, which DecodeMessage can pass on from the wire.
    return "refused";
}

// The match is exact and case-sensitive: "DTLS" gives nothing, not a default mode.
std::optional<Mode> ParseMode(const std::string& connectionType) {
    if (connectionType == "dtls") return Mode::Dtls;
    if (connectionType == "udp") return Mode::Udp;
    return std::nullopt;
}

const char* ModeName(Mode mode) { return mode == Mode::Dtls ? "dtls" : "udp"; }

bool Reader::U8(std::uint8_t& out) {
    if (remaining() < 1) return Fail();
    out = bytes_[pos_++];
    return true;
}

bool Reader::U32(std::uint32_t& out) {
    if (remaining() < 4) return Fail();
    // Cleared only after the length check, since the loop ORs bytes in; short input leaves `out`
    // as it was.
    out = 0;
    for (int i = 0; i < 4; ++i) out |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
}

bool Reader::U64(std::uint64_t& out) {
    if (remaining() < 8) return Fail();
    out = GetU64(bytes_.data() + pos_);
    pos_ += 8;
    return true;
}

Writer& Writer::U8(std::uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

Writer& Writer::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

Writer& Writer::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

Writer& Writer::Append(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes EncodeChallenge(const Challenge& c) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(MessageType::Challenge)).U8(kProtocolVersion).Append(c.relayKey).Append(c.nonce);
    return std::move(w.bytes());
}

std::optional<Challenge> DecodeChallenge(std::span<const std::uint8_t> packet) {
    Reader r(packet);
    std::uint8_t type = 0, version = 0;
    Challenge c;
    if (!r.U8(type) || !r.U8(version) || !r.Fixed(c.relayKey) || !r.Fixed(c.nonce)) return std::nullopt;
    // Leftover bytes are refused as well, so only a packet of the exact length passes.
    if (type != static_cast<std::uint8_t>(MessageType::Challenge) || version != kProtocolVersion || r.remaining())
        return std::nullopt;
    return c;
}

// `hello` is taken by value so the tag can be set on the copy; a tag the caller put there is
// overwritten.
Bytes EncodeHello(Hello hello, const Challenge& challenge, const Key& secret) {
    hello.tag = HelloTag(hello, challenge, secret);
    Writer w;
    w.U8(static_cast<std::uint8_t>(MessageType::Hello))
        .U8(kProtocolVersion)
        .U8(static_cast<std::uint8_t>(hello.role))
        .U8(static_cast<std::uint8_t>(hello.mode))
        .Append(hello.allocation)
        .Append(hello.peerKey)
        .Append(hello.tag);
    return std::move(w.bytes());
}

std::optional<Hello> DecodeHello(std::span<const std::uint8_t> packet) {
    Reader r(packet);
    std::uint8_t type = 0, version = 0, role = 0, mode = 0;
    Hello h;
    if (!r.U8(type) || !r.U8(version) || !r.U8(role) || !r.U8(mode) || !r.Fixed(h.allocation) || !r.Fixed(h.peerKey) ||
        !r.Fixed(h.tag))
        return std::nullopt;
    // Role and mode are checked as raw bytes before the casts below. The tag is only read here;
    // checking it needs the secret, so the caller must still call HelloTagValid.
    if (type != static_cast<std::uint8_t>(MessageType::Hello) || version != kProtocolVersion || r.remaining() ||
        role > 1 || mode > 1)
        return std::nullopt;
    h.role = static_cast<Role>(role);
    h.mode = static_cast<Mode>(mode);
    return h;
}

bool HelloTagValid(const Hello& hello, const Challenge& challenge, const Key& secret) {
    const auto expected = HelloTag(hello, challenge, secret);
    // A constant-time compare, so timing does not tell how many leading bytes matched.
    return sodium_memcmp(expected.data(), hello.tag.data(), kTagSize) == 0;
}

KeyPair KeyPair::Generate() {
    EnsureSodium();
    KeyPair pair;
    crypto_kx_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

std::optional<ConnectionCipher> ConnectionCipher::Derive(const Key& rx, const Key& tx, const Key& secret,
                                                         const AllocationId& allocation) {
    ConnectionCipher cipher;
    cipher.encrypting_ = true;
    cipher.rx_ = BindKey(rx, secret, allocation);
    cipher.tx_ = BindKey(tx, secret, allocation);
    cipher.allocation_ = allocation;
    return cipher;
}

std::optional<ConnectionCipher> ConnectionCipher::ForRelay(const KeyPair& own, const PublicKey& peer, const Key& secret,
                                                           const AllocationId& allocation) {
    Key rx{}, tx{};
    // The relay takes the server side of the exchange and the peer the client side, which makes
    // one end's rx the other end's tx. The call fails on an unacceptable peer key.
    if (crypto_kx_server_session_keys(rx.data(), tx.data(), own.publicKey.data(), own.secretKey.data(), peer.data()) != 0)
        return std::nullopt;
    return Derive(rx, tx, secret, allocation);
}

std::optional<ConnectionCipher> ConnectionCipher::ForPeer(const KeyPair& own, const PublicKey& relay, const Key& secret,
                                                          const AllocationId& allocation) {
    Key rx{}, tx{};
    if (crypto_kx_client_session_keys(rx.data(), tx.data(), own.publicKey.data(), own.secretKey.data(), relay.data()) != 0)
        return std::nullopt;
    return Derive(rx, tx, secret, allocation);
}

Bytes ConnectionCipher::Seal(std::uint8_t channel, std::span<const std::uint8_t> message) {
    if (!encrypting_) return Bytes(message.begin(), message.end());
    if (channel >= kChannelCount) channel = kControlChannel;
    // Incremented before use, so the first message carries 1. A counter must not repeat under the
    // same tx_, as that would repeat a nonce; two copies of one cipher must therefore not both
    // seal.
    const std::uint64_t counter = ++sendCounter_[channel];
    // A 10-byte message gives 8 + 10 + 16 = 34 bytes.
    Bytes out(kCounterSize + message.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    PutU64(out.data(), counter);
    const auto nonce = NonceFor(counter, channel);
    unsigned long long sealedLength = 0;
    // The allocation id is authenticated but not sent, so opening needs the same id.
    crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kCounterSize, &sealedLength, message.data(), message.size(),
                                               allocation_.data(), allocation_.size(), nullptr, nonce.data(),
                                               tx_.data());
    out.resize(kCounterSize + sealedLength);
    return out;
}

std::optional<Bytes> ConnectionCipher::Open(std::uint8_t channel, std::span<const std::uint8_t> packet) {
    if (packet.size() > kMaxPacket) return std::nullopt;
    if (!encrypting_) return Bytes(packet.begin(), packet.end());
    if (channel >= kChannelCount || packet.size() < kSealOverhead) return std::nullopt;
    const std::uint64_t counter = GetU64(packet.data());
    // Counters must rise strictly on each channel, though gaps are fine: after 7, a 9 opens, and
    // an 8 arriving later is dropped.
    if (counter <= highestReceived_[channel]) return std::nullopt;   // replayed or stale
    const auto nonce = NonceFor(counter, channel);
    // Cannot wrap below zero, as shorter packets were refused above.
    Bytes out(packet.size() - kSealOverhead);
    unsigned long long openedLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(out.data(), &openedLength, nullptr, packet.data() + kCounterSize,
                                                   packet.size() - kCounterSize, allocation_.data(), allocation_.size(),
                                                   nonce.data(), rx_.data()) != 0)
        return std::nullopt;
    out.resize(openedLength);
    // Raised only once the packet has authenticated; otherwise a forged packet with a huge counter
    // would shut out all later real ones.
    highestReceived_[channel] = counter;
    return out;
}

Bytes EncodeWelcome(std::uint32_t connectionId) { return EncodePeerEvent(MessageType::Welcome, connectionId); }

Bytes EncodePeerEvent(MessageType type, std::uint32_t connectionId) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(type)).U32(connectionId);
    return std::move(w.bytes());
}

Bytes EncodeRefused(RefuseReason reason) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(MessageType::Refused)).U8(static_cast<std::uint8_t>(reason));
    return std::move(w.bytes());
}

// Keep the payload within kMaxPayload: DecodeMessage refuses a larger one.
Bytes EncodeData(std::uint32_t peer, std::span<const std::uint8_t> payload) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(MessageType::Data)).U32(peer).Append(payload);
    return std::move(w.bytes());
}

// Handles session messages only. Challenge and hello have their own decoders and end in the
// default case here, as does an unknown type byte.
std::optional<Message> DecodeMessage(std::span<const std::uint8_t> packet) {
    Reader r(packet);
    std::uint8_t type = 0;
    if (!r.U8(type)) return std::nullopt;
    Message m;
    m.type = static_cast<MessageType>(type);
    switch (m.type) {
        case MessageType::Welcome:
        case MessageType::Kick:
        case MessageType::PeerJoined:
        case MessageType::PeerLeft:
            if (!r.U32(m.peer) || r.remaining()) return std::nullopt;
            return m;
        case MessageType::Refused: {
            std::uint8_t reason = 0;
            if (!r.U8(reason) || r.remaining()) return std::nullopt;
            m.reason = static_cast<RefuseReason>(reason);
            return m;
        }
        case MessageType::Data:
            if (!r.U32(m.peer) || r.remaining() > kMaxPayload) return std::nullopt;
            m.payload = r.Rest();
            return m;
        default:
            return std::nullopt;
    }
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    // One extra character for the zero that sodium_bin2hex writes, removed again below: 2 bytes
    // need 5, and 4 are returned.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

bool FromHex(const std::string& text, std::span<std::uint8_t> out) {
    if (text.size() != out.size() * 2) return false;
    std::size_t length = 0;
    return sodium_hex2bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr) == 0 &&
           length == out.size();
}

std::string ToBase64(std::span<const std::uint8_t> bytes) {
    const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length includes the closing zero, so the string is cut back to its text
    // afterwards: 3 bytes reserve 5 characters and keep 4.
    std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), variant);
    out.resize(std::strlen(out.c_str()));
    return out;
}

bool FromBase64(const std::string& text, std::span<std::uint8_t> out) {
    // A loose cap that turns away oversized text before decoding; the length comparison below
    // demands the exact size.
    if (text.size() > out.size() * 2 + 4) return false;
    std::size_t length = 0;
    return sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr,
                             sodium_base64_VARIANT_URLSAFE_NO_PADDING) == 0 &&
           length == out.size();
}

bool EnsureSodium() {
    // The static runs sodium_init once, even with several threads calling. It returns 1 when the
    // library was already started, hence >= 0.
    static const bool started = sodium_init() >= 0;
    return started;
}

}  // namespace platform::relay
