#pragma once
// One entry point per loader of outside data, shared by the libFuzzer programs (clang) and the
// seeded mutation run in CTest. Each takes the bytes of one input, feeds them to the loader as
// the game would, and returns what went wrong beyond a crash: empty when the loader behaved
// (accepted sound data, or refused broken data with a log line), else a description.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;
using Entry = std::string (*)(std::span<const std::uint8_t> input);

struct Target {
    const char* name;
    Entry run;
    std::vector<std::filesystem::path> seeds;   // shipped files the mutation run starts from
    std::vector<std::string> extraSeeds;        // small hand-made inputs
    std::vector<std::string> tokens;            // pieces the mutator likes to insert
};

// Every target: texts, preferences, encrypted_values, remote_config, game_config, map,
// pictures, sounds, relay_packets.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// Once per process, before the first input: a temporary data folder, no console log.
void PrepareProcess();

}  // namespace fuzz
