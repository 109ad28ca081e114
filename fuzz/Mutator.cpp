/*
 * Turns a fixed set of seed inputs into a repeatable stream of mutants. Each mutant starts as a
 * fresh copy of one seed, takes a few random edits in a row and is then cut to a size limit. Every
 * choice draws from one 64-bit state, so adding, dropping or reordering a single draw changes the
 * mutants that follow for the same seed number.
 */
#include "fuzz/Mutator.h"

#include <algorithm>

namespace fuzz {
namespace {
// 1 << 20 is 1,048,576 bytes. The limit is applied after the last edit, so a mutant may be larger
// in between.
constexpr std::size_t kMaxMutantBytes = 1 << 20;
}

Mutator::Mutator(std::uint64_t seed, std::vector<Bytes> seeds, std::vector<std::string> tokens)
    : state_(seed), seeds_(std::move(seeds)), tokens_(std::move(tokens)) {
    // Next and the splice index seeds_ with Below(size), which is 0 for an empty list, so there
    // must be at least one seed.
    if (seeds_.empty()) seeds_.push_back({});
}

// splitmix64: small, fast and the same everywhere.
std::uint64_t Mutator::Random() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::size_t Mutator::Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Random() % n); }

Bytes Mutator::Next() {
    Bytes data = seeds_[Below(seeds_.size())];
    const std::size_t count = 1 + Below(4);
    for (std::size_t i = 0; i < count; ++i) MutateOnce(data);
    if (data.size() > kMaxMutantBytes) data.resize(kMaxMutantBytes);
    return data;
}

void Mutator::MutateOnce(Bytes& data) {
    // May equal data.size(), which lets the insertions append at the end.
    const std::size_t at = Below(data.size() + 1);
    switch (Below(10)) {
        case 0:   // flip one bit
            if (!data.empty()) data[Below(data.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
            break;
        case 1:   // any byte
            if (!data.empty()) data[Below(data.size())] = static_cast<std::uint8_t>(Random());
            break;
        case 2: {   // a few random bytes
            const std::size_t n = 1 + Below(8);
            // Every byte goes in at the same index, so the last one drawn ends up first. The
            // iterator is rebuilt each time because an insertion may move the storage.
            for (std::size_t i = 0; i < n; ++i) data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(Random()));
            break;
        }
        case 3: {   // delete a range
            const std::size_t n = std::min(data.size() - std::min(at, data.size()), 1 + Below(64));
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        case 4: {   // repeat a range
            if (data.empty()) break;
            const std::size_t from = Below(data.size());
            const std::size_t n = std::min(data.size() - from, 1 + Below(256));
            // Copied out first, since a vector must not insert a range of itself.
            const Bytes piece(data.begin() + static_cast<std::ptrdiff_t>(from), data.begin() + static_cast<std::ptrdiff_t>(from + n));
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
            break;
        }
        case 5:
        case 6: {   // a token of the format
            if (tokens_.empty()) break;
            const std::string& token = tokens_[Below(tokens_.size())];
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), token.begin(), token.end());
            break;
        }
        case 7: {   // deep nesting or a long run of one byte
            // Below(5) picks 0 to 4, so the string's terminating zero is not chosen.
            const std::uint8_t c = Below(2) ? static_cast<std::uint8_t>("[{\"<,"[Below(5)]) : static_cast<std::uint8_t>(Random());
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), 1 + Below(20000), c);
            break;
        }
        case 8: {   // splice in part of another seed
            const Bytes& other = seeds_[Below(seeds_.size())];
            if (other.empty()) break;
            const std::size_t from = Below(other.size());
            const std::size_t n = std::min(other.size() - from, 1 + Below(512));
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                        other.begin() + static_cast<std::ptrdiff_t>(from + n));
            break;
        }
        default:   // truncate
            data.resize(at);
            break;
    }
}

}  // namespace fuzz
