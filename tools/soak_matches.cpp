// Plays N seeded headless matches on the shipped map and reports hangs and broken
// invariants. Exit code 0 when every match ended cleanly.
#include "engine/Log.h"
#include "scenes/MatchScene.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Plays seeded headless matches and reports hangs and broken invariants"};
    int count = 20;
    unsigned firstSeed = 1;
    int level = -1;
    long long maxFrames = 200000;
    app.add_option("-n,--matches", count, "number of matches");
    app.add_option("-s,--seed", firstSeed, "seed of the first match (then +1 each)");
    app.add_option("-l,--level", level, "opponent level 0-4 (default: cycle through them)");
    app.add_option("--max-frames", maxFrames, "frames after which a match counts as hung");
    CLI11_PARSE(app, argc, argv);
    eng::Log().set_level(spdlog::level::warn);

    int failures = 0, wins = 0;
    long long rounds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        ScriptedMatchOptions options;
        options.seed = firstSeed + static_cast<unsigned>(i);
        options.opponentLevel = level >= 0 ? level : i % 5;
        options.maxFrames = maxFrames;
        const ScriptedMatchResult r = PlayScriptedMatch(options);
        rounds += r.rounds;
        wins += r.won ? 1 : 0;
        if (!r.ended || !r.brokenInvariant.empty()) {
            ++failures;
            std::printf("seed %u level %d: %s after %d rounds (%lld frames)\n", options.seed, options.opponentLevel,
                        r.brokenInvariant.empty() ? "HANG" : r.brokenInvariant.c_str(), r.rounds, r.frames);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d matches, %d won, %d failed, %lld rounds, %.2f s\n", count, wins, failures, rounds, seconds);
    return failures == 0 ? 0 : 1;
}
