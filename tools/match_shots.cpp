// Developer tool: plays a seeded headless match on the shipped map with the scripted human
// seat and saves the screen as PNGs at the given virtual times.
//   match_shots --out DIR [--seed N] [--times 4,8,12] [--width W --height H]
//   --choice-only: no scripted seat; a random capital pick at 2 s, never confirmed (the capital
//   choice as the player sees it).
//   --patience S: the scripted seat looks at every banner, notice and card panel for S seconds.
//   --tutorial: the match runs as the tutorial. --language ES: the interface language.
//   --end-at T [--lose]: the end screen of a won (lost) match opens at T seconds; --next-at T
//   taps it on to the podium. --exit-at T: the exit popup opens at T seconds.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/headless/HeadlessRunner.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/Ctrl_FinPartida.h"
#include "match/ui/Ctrl_UIGame.h"
#include "shell/LanguageCode.h"
#include "match/ui/ScriptedHuman.h"
#include "scenes/MatchScene.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdlib.h>
#include <filesystem>
#include <functional>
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
    bool orderEntry = false;
    app.add_flag("--order-entry", orderEntry,
                 "At the first order phase the scripted seat stops; the capital is selected and the "
                 "troop-count pop-up opened toward its first neighbour");
    float patience = 0.0f, endAt = -1.0f, nextAt = -1.0f, exitAt = -1.0f;
    bool tutorial = false, lose = false;
    std::string language = "EN";
    app.add_option("--patience", patience, "Seconds the scripted seat looks at each banner, notice and panel");
    app.add_flag("--tutorial", tutorial, "Run the match as the tutorial");
    app.add_option("--language", language, "Interface language (EN, ES, FR, PT, RU, DE, IT, ID)");
    app.add_option("--end-at", endAt, "Open the end screen at this virtual second");
    app.add_flag("--lose", lose, "The simulated end is a defeat");
    app.add_option("--next-at", nextAt, "Tap the end screen on to its podium at this virtual second");
    app.add_option("--exit-at", exitAt, "Open the exit popup at this virtual second");
    std::string dataDirOption;
    app.add_option("--data-dir", dataDirOption, "Folder for preferences (default: a fresh temporary folder)");
    CLI11_PARSE(app, argc, argv);
    const eng::ScopedDataDir dataDir(dataDirOption);

    std::error_code error;
    std::filesystem::create_directories(out, error);
    // The run's preferences live in a temporary folder, never in the user's.
    std::string dataTemplate = (std::filesystem::temp_directory_path() / "ostrane-shots-XXXXXX").string();
    if (!mkdtemp(dataTemplate.data())) {
        std::fprintf(stderr, "match_shots: cannot make a temporary data folder\n");
        return 2;
    }
    eng::SetDataDirOverride(dataTemplate);
    eng::ReopenPrefsForTests();
    // The interface language, as the settings screen stores it.
    if (!LanguageCodeFromName(language)) {
        std::fprintf(stderr, "match_shots: unknown language %s\n", language.c_str());
        return 2;
    }
    eng::Prefs().SetString("idioma", language);
    MemoryMatchPrefs prefs;
    MatchPrefs::Install(&prefs);
    int status = 0;
    {
        eng::HeadlessRunner runner(width, height, hz, seed);
        bool built = false;
        eng::GameObject* scripted = nullptr;
        runner.BuildScene([&] {
            MatchSceneOptions options;
            options.tutorial = tutorial;
            built = BuildMatchScene(options);
            if (built && !choiceOnly) {
                scripted = eng::GameObject::Create("ScriptedHuman");
                scripted->AddComponent<ScriptedHuman>()->patience = patience;
            }
        }, kMatchSceneName);
        bool entered = false;
        // Steps frames; in order-entry mode takes the seat over at the first order phase.
        auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
                if (orderEntry && !entered && loop && loop->turnPhase == TurnPhases::Attacking && scripted) {
                    entered = true;
                    eng::Destroy(scripted);
                    scripted = nullptr;
                    Ctrl_Map* map = Ctrl_Map::Instance;
                    for (Ctrl_MapLand* view : map->lLands)
                        if (view->LocalPlayerOwned() && !view->IS_CLONE && !view->lConexiones.empty()) {
                            map->DeseleccionarLands();
                            map->ClickMapLand(view, true);
                            map->ClickMapLand(view->lConexiones.front().land, true);
                            break;
                        }
                }
                runner.Step();
            }
        };
        if (!built) status = 2;

        std::sort(times.begin(), times.end());
        long long frame = 0;
        for (double t : times) {
            if (status) break;
            const long long target = std::llround(t * hz);
            const long long pickAt = 2 * hz;
            if (choiceOnly && frame < pickAt && target >= pickAt) {
                step(static_cast<int>(pickAt - frame));
                frame = pickAt;
                if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->RandomizeCapital();
            }
            // One-off interface events at their virtual seconds.
            struct Event {
                float at;
                std::function<void()> run;
            };
            const Event events[] = {
                {endAt, [lose] { if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->SimularFinal(!lose); }},
                {nextAt, [] { if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->endGameScreen) Ctrl_UIGame::Instance->endGameScreen->ClickNext(); }},
                {exitAt, [] { if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->ButtonExit(); }}};
            for (const Event& e : events) {
                const long long at = std::llround(e.at * hz);
                if (e.at < 0 || frame >= at || target < at) continue;
                step(static_cast<int>(at - frame));
                frame = at;
                e.run();
            }
            if (target > frame) step(static_cast<int>(target - frame));
            frame = std::max(frame, target);
            char name[64];
            std::snprintf(name, sizeof name, "match_%06.2f.png", t);
            const std::string path = (std::filesystem::path(out) / name).string();
            if (!runner.Capture(path)) status = 3;
            else eng::LogInfo("match_shots: " + path);
        }
    }
    MatchPrefs::Install(nullptr);
    eng::SetDataDirOverride({});
    std::filesystem::remove_all(dataTemplate, error);
    return status;
}
