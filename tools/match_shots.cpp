// Developer tool: plays a seeded headless match on the shipped map with the scripted human
// seat and saves the screen as PNGs at the given virtual times.
//   match_shots --out DIR [--seed N] [--times 4,8,12] [--width W --height H]
//   --choice-only: no scripted seat; a random capital pick at 2 s, never confirmed (the capital
//   choice as the player sees it).
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/headless/HeadlessRunner.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/ScriptedHuman.h"
#include "scenes/MatchScene.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Saves screens of a scripted headless match at virtual times"};
    std::string out;
    unsigned seed = 1;
    std::vector<double> times{4.0, 8.0, 12.0};
    int width = 1280, height = 720, hz = 60;
    app.add_option("--out", out, "Folder for the PNGs")->required();
    app.add_option("--seed", seed, "Random seed of the match");
    app.add_option("--times", times, "Virtual seconds of the shots")->delimiter(',');
    app.add_option("--width", width, "Screen width")->check(CLI::Range(64, 8192));
    app.add_option("--height", height, "Screen height")->check(CLI::Range(64, 8192));
    bool choiceOnly = false;
    app.add_flag("--choice-only", choiceOnly, "Stay in the capital choice after one random pick");
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption, "Folder for preferences (default: a fresh temporary folder)");
    CLI11_PARSE(app, argc, argv);
    const eng::ScopedDataDir dataDir(dataDirOption);

    std::error_code error;
    std::filesystem::create_directories(out, error);
    MemoryMatchPrefs prefs;
    MatchPrefs::Install(&prefs);
    int status = 0;
    {
        eng::HeadlessRunner runner(width, height, hz, seed);
        bool built = false;
        runner.BuildScene([&] {
            built = BuildMatchScene(MatchSceneOptions{});
            if (built && !choiceOnly) eng::GameObject::Create("ScriptedHuman")->AddComponent<ScriptedHuman>();
        }, kMatchSceneName);
        if (!built) status = 2;
        std::sort(times.begin(), times.end());
        long long frame = 0;
        for (double t : times) {
            if (status) break;
            const long long target = std::llround(t * hz);
            const long long pickAt = 2 * hz;
            if (choiceOnly && frame < pickAt && target >= pickAt) {
                runner.Step(static_cast<int>(pickAt - frame));
                frame = pickAt;
                if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->RandomizeCapital();
            }
            if (target > frame) runner.Step(static_cast<int>(target - frame));
            frame = std::max(frame, target);
            char name[64];
            std::snprintf(name, sizeof name, "match_%06.2f.png", t);
            const std::string path = (std::filesystem::path(out) / name).string();
            if (!runner.Capture(path)) status = 3;
            else eng::LogInfo("match_shots: " + path);
        }
    }
    MatchPrefs::Install(nullptr);
    return status;
}
