// Start-up and memory of the game in a window against a bare SDL program (bench-helpers/bare_window,
// benchmarks/bare/bare_window.cpp) that opens the same window and presents frames, measured in
// the same run, process against process.
//   StartupToFirstFrame: from spawning to the first presented frame (the splash), seen as the
//     log line each program writes right after its first present; the game and the bare program
//     alternate; counters (medians) game_ms, bare_ms and ratio, and the times to exit.
//   MemoryOnMenu: peak resident memory of a run long enough to reach the menu (default 600
//     presented frames, about 5 s at the window's pace); counters game_MiB, bare_MiB and ratio.
// The display is whatever the environment gives (run under `xvfb-run -a` for an X display);
// without DISPLAY it is SDL's dummy driver. The game runs on a fresh temporary data folder.
// The game is ../game next to this program's folder, or the file named by OSTRANE_GAME.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kWindow = "1280x720";
constexpr int kMenuFrames = 600;
constexpr const char* kFirstFrameLine = "first frame presented";

std::string SelfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

std::string GamePath() {
    if (const char* given = std::getenv("OSTRANE_GAME")) return given;
    return (fs::path(SelfPath()).parent_path().parent_path() / "game").string();
}

struct RunResult {
    bool ok = false;
    double firstFrameSeconds = 0;   // until the first-frame line arrived on its output
    double seconds = 0;             // until it exited
    double peakMiB = 0;
};

// Spawns `args` and waits for it: wall time from spawn to its first-frame line and to exit, and
// its peak resident memory.
RunResult Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);   // the log
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    RunResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    std::string seen;
    char buffer[4096];
    bool sawFirstFrame = false;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        if (sawFirstFrame) continue;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(kFirstFrameLine) != std::string::npos) {
            sawFirstFrame = true;
            result.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.ok = sawFirstFrame && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

// The game on a fresh data folder for `frames` presented frames.
RunResult RunGame(int frames) {
    char folder[] = "/tmp/ostrane-startup-XXXXXX";
    if (!mkdtemp(folder)) return {};
    RunResult r = Spawn({GamePath(), "--window", kWindow, "--frames", std::to_string(frames), "--data-dir", folder});
    std::error_code ec;
    fs::remove_all(folder, ec);
    return r;
}

// The bare program is its own executable (bench-helpers/bare_window), linked with SDL only.
std::string BarePath() {
    return (fs::path(SelfPath()).parent_path().parent_path() / "bench-helpers" / "bare_window").string();
}

RunResult RunBare(int frames) { return Spawn({BarePath(), std::to_string(frames)}); }

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void StartupToFirstFrame(benchmark::State& state) {
    std::vector<double> game, bare, gameExit, bareExit;
    for (auto _ : state) {
        const RunResult b = RunBare(1);
        const RunResult g = RunGame(1);
        if (!b.ok || !g.ok) {
            state.SkipWithError("a child run failed (is there a display, and is the game built?)");
            return;
        }
        bare.push_back(b.firstFrameSeconds * 1000.0);
        game.push_back(g.firstFrameSeconds * 1000.0);
        bareExit.push_back(b.seconds * 1000.0);
        gameExit.push_back(g.seconds * 1000.0);
        state.SetIterationTime(g.firstFrameSeconds);
    }
    // Medians: one slow start on a busy machine does not move them.
    state.counters["game_ms"] = Median(game);
    state.counters["bare_ms"] = Median(bare);
    state.counters["ratio"] = Median(game) / Median(bare);
    state.counters["game_exit_ms"] = Median(gameExit);
    state.counters["bare_exit_ms"] = Median(bareExit);
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void MemoryOnMenu(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    double game = 0, bare = 0;
    for (auto _ : state) {
        const RunResult b = RunBare(frames);
        const RunResult g = RunGame(frames);
        if (!b.ok || !g.ok) {
            state.SkipWithError("a child run failed (is there a display, and is the game built?)");
            return;
        }
        bare = std::max(bare, b.peakMiB);
        game = std::max(game, g.peakMiB);
        state.SetIterationTime(g.seconds);
    }
    state.counters["game_MiB"] = game;
    state.counters["bare_MiB"] = bare;
    state.counters["ratio"] = game / bare;
}
BENCHMARK(MemoryOnMenu)->Arg(kMenuFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
