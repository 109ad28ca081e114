// Developer tool: renders a registered scene at a virtual time to a PNG, headless.
//   viewer --scene NAME --time SECONDS --out file.png [--size 1280x720] [--data-dir DIR]
//   viewer --list
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "scenes/Scenes.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Parsing writes straight into these fields, so the initialisers are the defaults for options left
// off the command line. An empty scene or out counts as not given.
struct Options {
    std::string scene;
    double time = 0.0;
    std::string out;
    std::string size = "1280x720";
    std::string dataDir;
    bool list = false;
    int hz = 60;
};

bool ParseSize(const std::string& text, int& w, int& h) {
    char extra = 0;
    // The trailing %c catches leftover text: "1280x720" converts two items and passes, "1280x720p"
    // converts three and is rejected. On failure w and h may already be overwritten.
    return std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

int ListScenes() {
    scenes::RegisterAll();
    for (const std::string& name : eng::SceneManager::RegisteredNames()) std::printf("%s\n", name.c_str());
    return 0;
}

int Render(const Options& options, int width, int height) {
    eng::HeadlessRunner runner(width, height, options.hz);
    scenes::RegisterAll();
    // Exit codes tell the failures apart: 2 when the scene does not load, 3 when the capture
    // fails, 1 from main for bad arguments.
    if (!runner.LoadScene(options.scene)) return 2;
    // Rounds to the nearest whole frame: 0.99 s at 60 Hz is 59.4, so 59 frames run.
    const auto frames = static_cast<int>(std::llround(options.time * options.hz));
    runner.Step(frames);
    if (!runner.Capture(options.out)) return 3;
    eng::LogInfo("viewer: scene '" + options.scene + "' after " + std::to_string(frames) + " frames saved to " +
                 options.out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders a registered scene at a virtual time to a PNG, without a display"};
    Options options;
    app.add_option("--scene", options.scene, "Name of a registered scene");
    app.add_option("--time", options.time, "Virtual seconds to run before the picture is taken")->check(CLI::NonNegativeNumber);
    app.add_option("--out", options.out, "PNG file to write");
    app.add_option("--size", options.size, "Screen size, WIDTHxHEIGHT");
    app.add_option("--data-dir", options.dataDir, "Folder for preferences (default: a fresh temporary folder)");
    app.add_option("--hz", options.hz, "Virtual frames per second")->check(CLI::Range(1, 1000));
    app.add_flag("--list", options.list, "Print the registered scene names and exit");
    // Returns from main on a parse error or --help, so a rejected value such as --hz 0 never
    // reaches Render.
    CLI11_PARSE(app, argc, argv);

    // Named local, so it outlives the runner that Render creates.
    const eng::ScopedDataDir dataDir(options.dataDir);
    if (options.list) return ListScenes();
    // Checked here rather than marked required in CLI11, so that --list works alone.
    if (options.scene.empty() || options.out.empty()) {
        std::fprintf(stderr, "viewer: --scene and --out are needed (or --list)\n");
        return 1;
    }
    int width = 0, height = 0;
    if (!ParseSize(options.size, width, height)) {
        std::fprintf(stderr, "viewer: --size expects WIDTHxHEIGHT, got '%s'\n", options.size.c_str());
        return 1;
    }
    return Render(options, width, height);
}
