// Costs of the match: one battle resolution, one computer seat's whole turn on the shipped
// map in mid-game, and one whole headless match in virtual time at 60 frames per second.
#include "BenchSupport.h"
#include "engine/Log.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/ui/ScriptedHuman.h"
#include "scenes/MatchScene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BattleResolution(benchmark::State& state) {
    bench::MidGame game(ShippedMap(), 1, 100000);
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    LandOstrane* target = loop->allLands[0];
    std::vector<CombatDataOstrane> attacks;
    for (std::size_t i = 1; i < 5; ++i)
        attacks.emplace_back(loop->allLands[i]->mainView(), target->mainView(), static_cast<int>(3 + i * 2));
    for (auto _ : state) {
        target->ClearCombats();
        for (const auto& a : attacks) target->AddCombat(a);
        benchmark::DoNotOptimize(target->finalTroops);
    }
}
BENCHMARK(BM_BattleResolution);

void BM_ComputerSeatTurn(benchmark::State& state) {
    bench::MidGame game(ShippedMap(), 6, 100000);
    if (!bench::TimeComputerSeatTurn(state)) return;
    state.counters["lands"] = static_cast<double>(Ctrl_IAOstrane::Singleton->allyLands.size());
}
BENCHMARK(BM_ComputerSeatTurn)->Unit(benchmark::kMicrosecond);

void BM_WholeMatch(benchmark::State& state) {
    eng::Log().set_level(spdlog::level::err);
    // The same twenty matches over and over, so runs with different iteration counts compare.
    constexpr unsigned kSeeds = 20;
    unsigned played = 0;
    double rounds = 0, frames = 0, matches = 0;
    for (auto _ : state) {
        ScriptedMatchOptions options;
        options.seed = 1 + played++ % kSeeds;
        options.opponentLevel = 2;
        const ScriptedMatchResult r = PlayScriptedMatch(options);
        rounds += r.rounds;
        frames += static_cast<double>(r.frames);
        matches += 1;
    }
    state.counters["rounds"] = rounds / matches;
    state.counters["frames"] = frames / matches;
    state.counters["us_per_round"] = benchmark::Counter(rounds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunInTemporaryDataFolder(argc, argv, "match-bench"); }
