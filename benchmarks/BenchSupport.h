#pragma once
// Pieces several benchmark programs share: timing a drawn frame again as plain geometry calls
// and reporting the ratio of the two, a match played up to mid-game, the computer seat's turn,
// and a main body that keeps the game's data in a temporary folder.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/render/DrawListSubmitter.h"
#include "engine/render/Offscreen.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/ScriptedHuman.h"
#include "scenes/MatchScene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace bench {

// ---- A frame against plain geometry ---------------------------------------------------------

// The "calls" and "triangles" counters of a frame made of `batches` batches over `indices` indices.
inline void CountGeometry(benchmark::State& state, std::size_t batches, std::size_t indices) {
    state.counters["calls"] = static_cast<double>(batches);
    state.counters["triangles"] = static_cast<double>(indices / 3);
}

// Times the finished triangles of a frame already drawn (what `submitted` holds) sent again,
// batch by batch, on `target` cleared to `background`: the frame as plain geometry calls.
inline void TimePlainGeometry(benchmark::State& state, eng::OffscreenTarget& target,
                              const eng::DrawListSubmitter& submitted, glm::vec4 background) {
    const std::vector<eng::GeometryBatch> batches(submitted.Batches().begin(), submitted.Batches().end());
    const std::vector<eng::ScreenVertex> vertices(submitted.Vertices().begin(), submitted.Vertices().end());
    const std::vector<std::uint32_t> indices(submitted.Indices().begin(), submitted.Indices().end());
    for (auto _ : state) {
        target.Clear(background);
        eng::DrawListSubmitter::SendBatches(target.Renderer(), batches, vertices, indices);
        target.Flush();
    }
    CountGeometry(state, batches.size(), indices.size());
}

// Console output plus, at the end, the ratio of one frame benchmark's time to "PlainGeometry"'s.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };

    // `frame`: the benchmark compared; `label`: how the line names it; `target`: the ratio aimed at.
    RatioReporter(std::string frame, std::string label, Clock clock, double target)
        : frame_(std::move(frame)), label_(std::move(label)), clock_(clock), target_(target) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times_[run.benchmark_name()] = clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const {
        const auto frame = times_.find(frame_);
        const auto plain = times_.find("PlainGeometry");
        if (frame == times_.end() || plain == times_.end() || plain->second <= 0.0) return;
        std::printf("%s / plain geometry = %.3f%s (target at most %.1f)\n", label_.c_str(), frame->second / plain->second,
                    clock_ == Clock::Cpu ? " in CPU time" : "", target_);
    }

private:
    std::string frame_, label_;
    Clock clock_;
    double target_;
    std::map<std::string, double> times_;
};

// The whole of a frame benchmark's main: runs the benchmarks asked for through `reporter`,
// then prints the ratio.
inline int RunWithRatio(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}

// ---- Matches -----------------------------------------------------------------------------------

// A match on `map` played by the scripted human up to the given round's order phase, at most
// `maxFrames` frames. `ok`: it got there (no map: nothing is built).
struct MidGame {
    MemoryMatchPrefs prefs;
    eng::HeadlessRunner runner{1280, 720, 60, 5};
    bool ok = false;

    MidGame(const std::shared_ptr<const MapData>& map, int round, int maxFrames) {
        eng::Log().set_level(spdlog::level::err);
        MatchPrefs::Install(&prefs);
        if (!map) return;
        runner.BuildScene([map] {
            MatchSceneOptions options;
            options.map = map;
            BuildMatchScene(options);
            eng::GameObject::Create("ScriptedHuman")->AddComponent<ScriptedHuman>();
        }, kMatchSceneName);
        Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
        ok = loop && runner.RunUntil([&] { return loop->roundsStarted() >= round && loop->turnPhase == TurnPhases::Attacking; },
                                     maxFrames);
    }
    ~MidGame() { MatchPrefs::Install(nullptr); }
};

// Times the last computer seat's turn in the running match: recruit placement and order
// generation, the seat's orders and the lands' provisional troops put back after each run.
// False (the benchmark skipped with an error) when no computer seat is left.
inline bool TimeComputerSeatTurn(benchmark::State& state) {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_IAOstrane* ia = Ctrl_IAOstrane::Singleton;
    Player* seat = nullptr;
    for (Player* p : loop->currentPlayers)
        if (p->isIA) seat = p;
    if (!seat) {
        state.SkipWithError("no computer seat left in mid-game");
        return false;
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
    return true;
}

// The whole of a match benchmark's main: the match stores its preferences, so the game's data
// folder is a fresh temporary one (/tmp/ostrane-<name>-...), never the user's, removed at the end.
inline int RunInTemporaryDataFolder(int argc, char** argv, const std::string& name) {
    std::string pattern = "/tmp/ostrane-" + name + "-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    if (mkdtemp(folder.data())) eng::SetDataDirOverride(folder.data());
    benchmark::Initialize(&argc, argv);
    const bool understood = !benchmark::ReportUnrecognizedArguments(argc, argv);
    if (understood) benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder.data(), ec);
    return understood ? 0 : 1;
}

}  // namespace bench
