// The relay's wire format and its sealing: what a forger, a replayer or a truncated packet gets.
#include "platform/online/RelayProtocol.h"
#include "services/Sessions.h"

#include <gtest/gtest.h>

#include <sodium.h>

namespace relay = platform::relay;

namespace {

// EnsureSodium comes before the draw because libsodium expects to be initialised before its other
// functions run. Two calls practically cannot give the same key, and the tests that need a wrong
// secret count on that.
relay::Key RandomKey() {
    relay::EnsureSodium();
    relay::Key k{};
    randombytes_buf(k.data(), k.size());
    return k;
}

// A relay-side and a peer-side cipher after one handshake.
struct Pair {
    // Both ciphers keep state from one message to the next, so the order of Seal and Open calls in
    // a test is part of what it checks.
    relay::ConnectionCipher relaySide, peerSide;
};

// Each side gets its own key pair and the other's public key. The two secrets are separate
// arguments so that a test can hand the ends different ones while the rest of the handshake
// matches.
Pair Handshake(const relay::Key& relaySecret, const relay::Key& peerSecret, const relay::AllocationId& allocation) {
    const relay::KeyPair relayKeys = relay::KeyPair::Generate();
    const relay::KeyPair peerKeys = relay::KeyPair::Generate();
    return {*relay::ConnectionCipher::ForRelay(relayKeys, peerKeys.publicKey, relaySecret, allocation),
            *relay::ConnectionCipher::ForPeer(peerKeys, relayKeys.publicKey, peerSecret, allocation)};
}

TEST(RelayProtocolTest, HelloTagProvesTheSecretForThisChallengeOnly) {
    const relay::Key secret = RandomKey();
    relay::Challenge challenge;
    // Only the public half is kept: this test checks the tag and derives no cipher.
    challenge.relayKey = relay::KeyPair::Generate().publicKey;
    randombytes_buf(challenge.nonce.data(), challenge.nonce.size());
    relay::Hello hello;
    hello.role = relay::Role::Host;
    randombytes_buf(hello.allocation.data(), hello.allocation.size());
    // The checks below run on the decoded copy, so they cover what survives the wire format and
    // not just the local struct.
    const auto decoded = relay::DecodeHello(relay::EncodeHello(hello, challenge, secret));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(relay::HelloTagValid(*decoded, challenge, secret));
    EXPECT_FALSE(relay::HelloTagValid(*decoded, challenge, RandomKey()));

    // The relay key stays the same and one bit of the nonce flips, so the nonce alone has to make
    // the tag fail.
    relay::Challenge other = challenge;
    other.nonce[0] ^= 1;   // a replayed hello meets a fresh challenge
    EXPECT_FALSE(relay::HelloTagValid(*decoded, other, secret));
    // The copy keeps the tag that was just accepted for a host; only the role differs.
    relay::Hello asClient = *decoded;
    asClient.role = relay::Role::Client;   // the role cannot be changed after tagging
    EXPECT_FALSE(relay::HelloTagValid(asClient, challenge, secret));
}

TEST(RelayProtocolTest, MalformedHandshakePacketsAreRejected) {
    const relay::Bytes hello = relay::EncodeHello({}, {}, RandomKey());
    // The cuts are empty, one byte, half, and one byte short of whole. Together with the longer
    // packet below, they pin the length from both sides.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, hello.size() / 2, hello.size() - 1})
        EXPECT_FALSE(relay::DecodeHello(std::span(hello.data(), cut))) << cut;
    relay::Bytes longer = hello;
    longer.push_back(0);
    EXPECT_FALSE(relay::DecodeHello(longer));
    relay::Bytes badRole = hello;
    // The length is unchanged, so a length check alone would let this one through.
    badRole[2] = 7;
    EXPECT_FALSE(relay::DecodeHello(badRole));
    EXPECT_FALSE(relay::DecodeChallenge(hello));
}

TEST(RelayProtocolTest, SealedMessagesOpenOnlyOnceInOrderAndUntouched) {
    const relay::Key secret = RandomKey();
    relay::AllocationId allocation{};
    allocation[0] = 9;
    Pair p = Handshake(secret, secret, allocation);
    ASSERT_TRUE(p.peerSide.encrypting());
    const relay::Bytes message = relay::EncodeData(0, std::vector<std::uint8_t>{1, 2, 3});

    // Both packets are sealed before either is opened, so that each can be offered again after the
    // later one was accepted.
    const relay::Bytes first = p.peerSide.Seal(relay::kReliableChannel, message);
    // The search skips the five bytes in front of the payload and looks for 1, 2, 3 in a row
    // anywhere in the sealed packet.
    EXPECT_EQ(std::search(first.begin(), first.end(), message.begin() + 5, message.end()) == first.end(), true)
        << "the payload travels in the clear";
    const relay::Bytes second = p.peerSide.Seal(relay::kReliableChannel, message);
    ASSERT_EQ(p.relaySide.Open(relay::kReliableChannel, first), message);
    ASSERT_EQ(p.relaySide.Open(relay::kReliableChannel, second), message);
    // This repeats the newest accepted packet; the next line offers an older one. Both opened a
    // moment ago, so only the receiver's memory of what it took can refuse them.
    EXPECT_FALSE(p.relaySide.Open(relay::kReliableChannel, second)) << "replay";
    EXPECT_FALSE(p.relaySide.Open(relay::kReliableChannel, first)) << "stale";

    // A newly sealed packet is used, not an old one, so the refusal comes from the flipped bit and
    // not from the replay rule.
    relay::Bytes tampered = p.peerSide.Seal(relay::kReliableChannel, message);
    tampered.back() ^= 0x40;
    EXPECT_FALSE(p.relaySide.Open(relay::kReliableChannel, tampered));
    const relay::Bytes onOtherChannel = p.peerSide.Seal(relay::kReliableChannel, message);
    EXPECT_FALSE(p.relaySide.Open(relay::kUnreliableChannel, onOtherChannel)) << "moved to another channel";
    EXPECT_FALSE(p.relaySide.Open(relay::kReliableChannel, std::span(onOtherChannel.data(), 10))) << "truncated";

    // The other direction uses its own key.
    const relay::Bytes back = p.relaySide.Seal(relay::kReliableChannel, message);
    // The relay cannot open what it sealed itself, so a packet reflected to its sender is refused.
    // The same bytes then open at the peer, which shows that the packet was good.
    EXPECT_FALSE(p.relaySide.Open(relay::kReliableChannel, back));
    EXPECT_EQ(p.peerSide.Open(relay::kReliableChannel, back), message);
}

TEST(RelayProtocolTest, KeysAreBoundToTheAllocationSecret) {
    relay::AllocationId allocation{};
    // Public keys and allocation agree on both sides; the secret is the only difference.
    Pair p = Handshake(RandomKey(), RandomKey(), allocation);   // the peer holds another secret
    const relay::Bytes sealed = p.peerSide.Seal(relay::kReliableChannel, relay::EncodeData(0, {}));
    EXPECT_FALSE(p.relaySide.Open(relay::kReliableChannel, sealed));
}

TEST(RelayProtocolTest, DataMessagesAreCappedAndNeverReadPastTheirEnd) {
    const std::vector<std::uint8_t> largest(relay::kMaxPayload, 7);
    const auto ok = relay::DecodeMessage(relay::EncodeData(3, largest));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->peer, 3u);
    EXPECT_EQ(ok->payload.size(), relay::kMaxPayload);
    // One byte over the cap. Whatever EncodeData makes of it, the decoder has to refuse it.
    EXPECT_FALSE(relay::DecodeMessage(relay::EncodeData(3, std::vector<std::uint8_t>(relay::kMaxPayload + 1))));
    const relay::Bytes data = relay::EncodeData(3, largest);
    // All three cuts end inside the five bytes that come before the payload.
    for (std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{4}})
        EXPECT_FALSE(relay::DecodeMessage(std::span(data.data(), cut))) << cut;
    // Five bytes are enough for that header, so here the unknown type has to cause the refusal.
    EXPECT_FALSE(relay::DecodeMessage(std::vector<std::uint8_t>{99, 0, 0, 0, 0}));
    // This cipher has had no handshake, yet the packet size limit holds for it too.
    relay::ConnectionCipher clear;
    EXPECT_FALSE(clear.Open(relay::kReliableChannel, std::vector<std::uint8_t>(relay::kMaxPacket + 1)));
}

TEST(SessionsTest, TokensAreRandomAndRefusedWhenMissingWrongOrExpired) {
    services::ManualServiceClock clock;
    services::Sessions sessions(clock, {services::kSecond * 60, 10});
    const auto a = sessions.SignIn();
    const auto b = sessions.SignIn();
    EXPECT_NE(a.playerId, b.playerId);
    EXPECT_NE(a.token, b.token);
    // At six bits a character, 42 characters hold 252 bits and 43 hold 258, so 43 is the fewest
    // that can carry 256.
    EXPECT_GE(a.token.size(), 43u);   // 256 bits

    std::string who;
    EXPECT_EQ(sessions.Authenticate(a.token, who), services::Sessions::Check::Ok);
    EXPECT_EQ(who, a.playerId);
    EXPECT_EQ(sessions.Authenticate("", who), services::Sessions::Check::Missing);
    std::string wrong = a.token;
    // Picks a letter that differs from the one in place, so the token is wrong whatever was drawn.
    wrong[5] = wrong[5] == 'A' ? 'B' : 'A';
    EXPECT_EQ(sessions.Authenticate(wrong, who), services::Sessions::Check::Unknown);
    EXPECT_EQ(sessions.Authenticate(std::string(10000, 'A'), who), services::Sessions::Check::Unknown);
    // Sessions last 60 s here. At 59.9 s the token still works; the next 0.1 s reaches exactly 60
    // s, which already counts as expired.
    clock.AdvanceSeconds(59.9);
    EXPECT_EQ(sessions.Authenticate(b.token, who), services::Sessions::Check::Ok);
    clock.AdvanceSeconds(0.1);
    EXPECT_EQ(sessions.Authenticate(b.token, who), services::Sessions::Check::Expired);
    // Token a is as old as b. Any refusal will do here, so the test does not fix which one it
    // gets.
    EXPECT_NE(sessions.Authenticate(a.token, who), services::Sessions::Check::Ok);
}

}  // namespace
