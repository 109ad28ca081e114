/*
 * Draws bytes from libsodium for tokens and codes, making sure the library is initialised first.
 */
#include "services/SecureRandom.h"

#include "platform/online/RelayProtocol.h"

#include <sodium.h>

#include <vector>

namespace services {

std::string RandomToken(std::size_t bytes) {
    platform::relay::EnsureSodium();
    std::vector<std::uint8_t> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string token = platform::relay::ToBase64(raw);
    // Wipes the raw bytes; 32 of them became 43 base64 characters.
    sodium_memzero(raw.data(), raw.size());
    return token;
}

std::string RandomCode(std::size_t length, std::string_view alphabet) {
    platform::relay::EnsureSodium();
    std::string code(length, ' ');
    // Uniform draws avoid modulo bias; `alphabet` must not be empty.
    for (char& c : code) c = alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))];
    return code;
}

}  // namespace services
