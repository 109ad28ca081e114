// Costs of the match: one battle resolution, one computer seat's whole turn on the shipped
// map in mid-game, and one whole headless match in virtual time at 60 frames per second.
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/headless/HeadlessRunner.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/ScriptedHuman.h"
#include "scenes/MatchScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A shipped-map scene played by the scripted human up to the given round's order phase.
struct MidGame {
    MemoryMatchPrefs prefs;
    eng::HeadlessRunner runner{1280, 720, 60, 5};
    explicit MidGame(int round) {
        eng::Log().set_level(spdlog::level::err);
        MatchPrefs::Install(&prefs);
        runner.BuildScene([] {
            BuildMatchScene({});
            eng::GameObject::Create("ScriptedHuman")->AddComponent<ScriptedHuman>();
        }, kMatchSceneName);
        Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
        runner.RunUntil([&] { return loop->roundsStarted() >= round && loop->turnPhase == TurnPhases::Attacking; },
                        100000);
    }
    ~MidGame() { MatchPrefs::Install(nullptr); }
};

void BM_BattleResolution(benchmark::State& state) {
    MidGame game(1);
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
    MidGame game(6);
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_IAOstrane* ia = Ctrl_IAOstrane::Singleton;
    Player* seat = nullptr;
    for (Player* p : loop->currentPlayers)
        if (p->isIA) seat = p;
    if (!seat) {
        state.SkipWithError("no computer seat left in mid-game");
        return;
    }
    seat->rechargeTroops = loop->RecruitsFor(seat->landsInControl);
    std::vector<int> provisional;
    for (LandOstrane* l : loop->allLands) provisional.push_back(l->provisionalTroop);
    for (auto _ : state) {
        ia->SetupItem(seat->playerId);
        ia->AssignNewTroops();
        ia->SetupItem(seat->playerId);
        ia->CreatePossibleMoves();
        benchmark::DoNotOptimize(seat->playerMoves.size());
        state.PauseTiming();
        seat->playerMoves.clear();
        for (std::size_t i = 0; i < provisional.size(); ++i) loop->allLands[i]->provisionalTroop = provisional[i];
        state.ResumeTiming();
    }
    state.counters["lands"] = static_cast<double>(ia->allyLands.size());
}
BENCHMARK(BM_ComputerSeatTurn)->Unit(benchmark::kMicrosecond);

void BM_WholeMatch(benchmark::State& state) {
    eng::Log().set_level(spdlog::level::err);
    unsigned seed = 1;
    double rounds = 0, frames = 0, matches = 0;
    for (auto _ : state) {
        ScriptedMatchOptions options;
        options.seed = seed++;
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

int main(int argc, char** argv) {
    // The match stores its preferences: in a fresh temporary folder, never the user's.
    char folder[] = "/tmp/ostrane-match-bench-XXXXXX";
    if (mkdtemp(folder)) eng::SetDataDirOverride(folder);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
