// The game's entry point: parses the command line, sets up the engine and runs the
// first scene in a window, or headless for a fixed number of frames (smoke runs).
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "scenes/AdsScenes.h"
#include "scenes/Scenes.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

struct Options {
    std::string dataDir;
    std::string window = "1280x720";
    bool headless = false;
    int frames = 600;
    bool adsLog = false;
};

bool ParseWindowSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

int RunHeadless(const Options& options, int width, int height) {
    eng::HeadlessRunner runner(width, height, 60, static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    scenes::RegisterAll();
    scenes::LoadFirstScene();
    for (int i = 0; i < options.frames && !eng::Engine::Get().quitRequested; ++i) runner.Step();
    eng::LogInfo(">> headless run finished after " + std::to_string(runner.framesRun()) + " frames in scene '" +
                 eng::SceneManager::activeSceneName() + "'");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ostrane: a turn-based territory-conquest game"};
    Options options;
    app.add_option("--data-dir", options.dataDir, "Folder for preferences and saved data");
    app.add_option("--window", options.window, "Window size, WIDTHxHEIGHT");
    app.add_flag("--headless", options.headless, "Run without a display");
    app.add_option("--frames", options.frames, "Frames to run headless");
    app.add_flag("--ads-log", options.adsLog, "Show the on-screen ads log");
    CLI11_PARSE(app, argc, argv);

    int width = 1280, height = 720;
    if (!ParseWindowSize(options.window, width, height)) {
        eng::LogError("--window expects WIDTHxHEIGHT, got '" + options.window + "'; using 1280x720");
        width = 1280;
        height = 720;
    }
    scenes::ConfigureDataDir(options.dataDir);
    scenes::SetAdsLogEnabled(options.adsLog);
    if (options.headless) return RunHeadless(options, width, height);
    return scenes::RunWindowed(width, height);
}
