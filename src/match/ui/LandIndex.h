#pragma once
// The position of every land of a list, found by the land's address: a small open-addressing
// table of positions in one block (a scripted seat reads the board several times a round and
// looks lands up on every step of its searches; a node-based map cost more to build than the
// searches). The list must outlive the index and keep its contents.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

template <typename Land>
class LandIndex {
public:
    explicit LandIndex(const std::vector<Land*>& lands) : lands_(lands) {
        std::size_t size = 8;
        while (size < lands.size() * 2) size *= 2;
        mask_ = size - 1;
        slots_.assign(size, kEmpty);
        for (std::size_t i = 0; i < lands.size(); ++i) Insert(static_cast<std::int32_t>(i));
    }

    // The land's position in the list (its last one when listed twice); -1 when not listed.
    int Find(const Land* land) const {
        for (std::size_t at = Home(land);; at = (at + 1) & mask_) {
            const std::int32_t slot = slots_[at];
            if (slot == kEmpty) return -1;
            if (lands_[static_cast<std::size_t>(slot)] == land) return slot;
        }
    }

    // As Find, for a land that must be listed.
    int At(const Land* land) const {
        const int index = Find(land);
        if (index < 0) throw std::out_of_range("LandIndex: land not listed");
        return index;
    }

private:
    static constexpr std::int32_t kEmpty = -1;

    std::size_t Home(const Land* land) const {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(land));
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 40) & mask_;
    }

    void Insert(std::int32_t index) {
        const Land* land = lands_[static_cast<std::size_t>(index)];
        std::size_t at = Home(land);
        while (slots_[at] != kEmpty && lands_[static_cast<std::size_t>(slots_[at])] != land) at = (at + 1) & mask_;
        slots_[at] = index;
    }

    const std::vector<Land*>& lands_;
    std::vector<std::int32_t> slots_;   // positions in lands_, kEmpty where free
    std::size_t mask_ = 0;
};
