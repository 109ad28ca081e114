#pragma once
// Little-endian byte writing and bounds-checked reading for network packets. A reader
// never reads past its end and never trusts a length read off the wire: callers check
// `Has` (or use the Take* helpers, which fail) before they allocate.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class ByteWriter {
public:
    template <class T>
        requires std::is_integral_v<T>
    ByteWriter& Put(T v) {
        using U = std::make_unsigned_t<T>;
        const U u = static_cast<U>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteWriter& PutFloat(float f) { return Put(std::bit_cast<std::uint32_t>(f)); }
    ByteWriter& PutBytes(std::span<const std::uint8_t> b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t remaining() const { return bytes_.size() - at_; }
    bool Has(std::size_t n) const { return n <= remaining(); }
    bool failed() const { return failed_; }

    // False (and the reader marked failed) when fewer bytes remain.
    template <class T>
        requires std::is_integral_v<T>
    bool Get(T& out) {
        if (!Has(sizeof(T))) return Fail();
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(bytes_[at_ + i]) << (8 * i));
        at_ += sizeof(T);
        out = static_cast<T>(u);
        return true;
    }
    bool GetFloat(float& out) {
        std::uint32_t u = 0;
        if (!Get(u)) return false;
        out = std::bit_cast<float>(u);
        return true;
    }
    // The next `n` bytes, without copying; empty span and failed when fewer remain.
    std::span<const std::uint8_t> GetSpan(std::size_t n) {
        if (!Has(n)) {
            Fail();
            return {};
        }
        auto s = bytes_.subspan(at_, n);
        at_ += n;
        return s;
    }
    std::span<const std::uint8_t> Rest() { return GetSpan(remaining()); }

private:
    bool Fail() {
        failed_ = true;
        return false;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace platform
