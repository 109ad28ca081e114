// Plays N seeded headless matches on the shipped map and reports hangs, broken invariants
// and the scripted human's wins and losses per opponent level. Exit code 0 when every match
// ended cleanly.
#include "engine/Paths.h"
#include "engine/Log.h"
#include "scenes/MatchScene.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Plays seeded headless matches and reports hangs and broken invariants"};
    int count = 20;
    unsigned firstSeed = 1;
    // Any negative value means cycling through the levels.
    int level = -1;
    long long maxFrames = 200000;
    app.add_option("-n,--matches", count, "number of matches");
    app.add_option("-s,--seed", firstSeed, "seed of the first match (then +1 each)");
    app.add_option("-l,--level", level, "opponent level 0-4 (default: cycle through them)");
    app.add_option("--max-frames", maxFrames, "frames after which a match counts as hung");
    bool each = false;
    app.add_flag("--each", each, "print every match's result (to compare runs of two builds)");
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption, "Folder for preferences (default: a fresh temporary folder)");
    CLI11_PARSE(app, argc, argv);
    // Keeps the matches' info messages out of the printed report.
    eng::Log().set_level(spdlog::level::warn);
    const eng::ScopedDataDir dataDir(dataDirOption);

    // Per opponent level: matches, won, lost, failed, rounds.
    struct Tally {
        // Each match adds to exactly one of won, lost and failed, so the three sum to matches.
        int matches = 0, won = 0, lost = 0, failed = 0;
        long long rounds = 0;
    };
    std::array<Tally, 5> perLevel{};
    int failures = 0, wins = 0;
    long long rounds = 0;
    // A steady clock, so a change of the system time cannot distort the duration.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        ScriptedMatchOptions options;
        options.seed = firstSeed + static_cast<unsigned>(i);
        // When cycling, the level follows the index and not the seed. With -s 10, seed 13 is match
        // 3 and plays level 3; to replay it alone, pass -s 13 -n 1 -l 3, since a single match
        // would otherwise get level 0.
        options.opponentLevel = level >= 0 ? level : i % 5;
        options.maxFrames = maxFrames;
        const ScriptedMatchResult r = PlayScriptedMatch(options);
        rounds += r.rounds;
        wins += r.won ? 1 : 0;
        // The clamp only keeps the index inside the array: a match asked for at level 7 is still
        // played with 7 but counted in row 4.
        Tally& t = perLevel[static_cast<std::size_t>(std::clamp(options.opponentLevel, 0, 4))];
        ++t.matches;
        t.rounds += r.rounds;
        // A match fails if it did not end within its frames or if it reports a broken invariant,
        // even when it ended.
        const bool failed = !r.ended || !r.brokenInvariant.empty();
        if (each)
            std::printf("seed %u level %d: %s, position %d, %d rounds, %lld frames\n", options.seed, options.opponentLevel,
                        failed ? "failed" : r.won ? "won" : "lost", r.playerPosition, r.rounds, r.frames);
        if (failed) ++t.failed;
        else (r.won ? t.won : t.lost) += 1;
        if (failed) {
            ++failures;
            // The invariant's text takes precedence; HANG appears only when there is none.
            std::printf("seed %u level %d: %s after %d rounds (%lld frames)\n", options.seed, options.opponentLevel,
                        r.brokenInvariant.empty() ? "HANG" : r.brokenInvariant.c_str(), r.rounds, r.frames);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::size_t l = 0; l < perLevel.size(); ++l) {
        const Tally& t = perLevel[l];
        // Skips levels that were not played, which also avoids dividing by zero below.
        if (t.matches == 0) continue;
        std::printf("level %zu: %d matches, %d won, %d lost, %d failed, %.1f rounds per match\n", l, t.matches, t.won,
                    t.lost, t.failed, static_cast<double>(t.rounds) / t.matches);
    }
    std::printf("%d matches, %d won, %d failed, %lld rounds, %.2f s\n", count, wins, failures, rounds, seconds);
    // Lost matches do not affect the exit code; only failed ones do.
    return failures == 0 ? 0 : 1;
}
