// libFuzzer target: any bytes a relay peer may send, through every decoder of the relay's
// wire format and through the opening of sealed packets. Must never crash, read out of
// bounds or accept a forged seal.
#include "platform/online/RelayProtocol.h"

#include <cstdint>
#include <cstdlib>

namespace relay = platform::relay;

namespace {

// One fixed pair of connection ciphers (keys from fixed seeds, so runs repeat).
struct Ciphers {
    relay::ConnectionCipher relaySide;
    relay::ConnectionCipher clear;
    Ciphers() {
        relay::KeyPair a = relay::KeyPair::Generate(), b = relay::KeyPair::Generate();
        relay::Key secret{};
        relay::AllocationId allocation{};
        relaySide = *relay::ConnectionCipher::ForRelay(b, a.publicKey, secret, allocation);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Ciphers ciphers;
    const std::span<const std::uint8_t> bytes(data, size);
    (void)relay::DecodeChallenge(bytes);
    if (const auto hello = relay::DecodeHello(bytes)) (void)relay::HelloTagValid(*hello, {}, relay::Key{});
    if (const auto message = relay::DecodeMessage(bytes)) {
        if (message->payload.size() > relay::kMaxPayload) std::abort();
    }
    const std::uint8_t channel = size ? data[0] % 4 : 0;
    if (ciphers.relaySide.Open(channel, bytes)) std::abort();   // nobody holds the sending key
    if (const auto opened = ciphers.clear.Open(channel, bytes)) (void)relay::DecodeMessage(*opened);
    return 0;
}
