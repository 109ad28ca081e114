#pragma once
// Unpredictable ids, tokens and codes, all drawn from libsodium's generator.
#include <cstddef>
#include <string>
#include <string_view>

namespace services {

// `bytes` random bytes as URL-safe base64 without padding.
std::string RandomToken(std::size_t bytes);
// `length` symbols drawn uniformly from `alphabet`.
std::string RandomCode(std::size_t length, std::string_view alphabet);
// Symbols for codes people may read or type: upper-case letters and digits without 0/O, 1/I.
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::string_view kIdAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

}  // namespace services
