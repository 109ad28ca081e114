// The game's entry point: parses the command line, sets up the engine and runs the
// first scene in a window (for a fixed number of presented frames when asked, to time
// start-up), or headless for a fixed number of frames (smoke runs).
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "scenes/AdsScenes.h"
#include "platform/online/ServiceClient.h"
#include "engine/Paths.h"
#include "scenes/OnlineBenchScript.h"
#include "scenes/Scenes.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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
    std::string onlineScript;   // "host" or "client": a scripted run of the online test bench
    std::string servicesUrl;    // empty: the address in the service configuration
};

bool ParseWindowSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

int RunHeadless(const Options& options, int width, int height) {
    eng::HeadlessRunner runner(width, height, 60, static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!options.onlineScript.empty()) {
        const auto role = options.onlineScript == "host" ? scenes::OnlineScriptRole::Host : scenes::OnlineScriptRole::Client;
        return scenes::RunOnlineScript(runner, role, options.frames);
    }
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
    auto* frames = app.add_option("--frames", options.frames,
                                  "Frames to run headless; in a window, quit after this many presented frames");
    app.add_flag("--ads-log", options.adsLog, "Show the on-screen ads log");
    app.add_option("--online-script", options.onlineScript, "Headless: play the online test bench as host or client")
        ->check(CLI::IsMember({"host", "client"}));
    app.add_option("--services-url", options.servicesUrl, "Address of the online service, e.g. http://127.0.0.1:7780");
    CLI11_PARSE(app, argc, argv);
    if (!options.onlineScript.empty() && frames->count() == 0) options.frames = 12000;

    int width = 1280, height = 720;
    if (!ParseWindowSize(options.window, width, height)) {
        eng::LogError("--window expects WIDTHxHEIGHT, got '" + options.window + "'; using 1280x720");
        width = 1280;
        height = 720;
    }
    scenes::ConfigureDataDir(options.dataDir);
    scenes::SetAdsLogEnabled(options.adsLog);
    const std::string url = options.servicesUrl.empty() ? platform::DefaultServiceUrl(eng::AssetsDir()) : options.servicesUrl;
    platform::InstallOnlineServices(platform::MakeServiceClient(url));
    // The window plays a fresh game every run: default name, capital deal and opponents all draw
    // from the shared generator. (Headless runs take their seed through the runner.)
    if (!options.headless) {
        eng::Random::InitState(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                                          std::chrono::system_clock::now().time_since_epoch().count()));
    }
    const int code = options.headless ? RunHeadless(options, width, height)
                                      : scenes::RunWindowed(width, height, frames->count() > 0 ? std::max(options.frames, 1) : 0);
    platform::InstallOnlineServices(nullptr);
    return code;
}
