#pragma once
// A small deterministic mutator for the seeded mutation run: the same seed gives the same
// mutants on every machine. Mutations: bit flips, byte changes, inserted, deleted and
// repeated ranges, target tokens, deep nesting, splices with another seed, truncation.
#include "fuzz/FuzzTargets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<Bytes> seeds, std::vector<std::string> tokens);

    // The next mutant (one to four mutations of one of the seeds).
    Bytes Next();

private:
    std::uint64_t Random();
    std::size_t Below(std::size_t n);
    void MutateOnce(Bytes& data);

    std::uint64_t state_;
    std::vector<Bytes> seeds_;
    std::vector<std::string> tokens_;
};

}  // namespace fuzz
