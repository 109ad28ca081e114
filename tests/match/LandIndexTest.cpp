#include "match/ui/LandIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace {

struct FakeLand {
    int payload = 0;
};

// Every listed land is found at the position a plain map from address to position gives
// (the last one for a land listed twice); an unlisted land is not found.
TEST(LandIndex, FindsEveryLandWhereAMapOfAddressesWould) {
    std::vector<FakeLand> storage(300);
    for (std::size_t count : {0u, 1u, 7u, 8u, 9u, 46u, 64u, 65u, 257u}) {
        std::vector<FakeLand*> lands;
        for (std::size_t i = 0; i < count; ++i) lands.push_back(&storage[i]);
        if (count > 3) lands.push_back(lands[2]);   // listed twice
        std::map<const FakeLand*, int> expected;
        for (std::size_t i = 0; i < lands.size(); ++i) expected[lands[i]] = static_cast<int>(i);

        const LandIndex<FakeLand> index(lands);
        for (const auto& [land, position] : expected) {
            EXPECT_EQ(index.Find(land), position) << count << " lands";
            EXPECT_EQ(index.At(land), position) << count << " lands";
        }
        for (std::size_t i = count; i < storage.size(); ++i) EXPECT_EQ(index.Find(&storage[i]), -1) << count << " lands";
        EXPECT_THROW(index.At(&storage.back()), std::out_of_range);
    }
}

}  // namespace
