// Developer tool: renders every screen of the app shell (launch screen, splash, menu, profile,
// settings, rating popup, curtain) in every language to PNG files, headless, for a look at
// layout; then the menu and the profile with each avatar chosen (its figure surprised, then at rest).
//   shell_screens --out DIR [--size 1280x720] [--data-dir DIR]
#include "ads/AppOpenAdLoading.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/FrameCapture.h"
#include "scenes/Scenes.h"
#include "shell/Ctrl_Menu.h"
#include "shell/Ctrl_Profile.h"
#include "shell/Ctrl_Settings.h"
#include "shell/GameManager.h"
#include "shell/LanguageCode.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Options {
    // The defaults here apply when an option is not given. The size stays text until main has
    // parsed and checked it.
    std::string out = "screens";
    std::string size = "1280x720";
    std::string dataDir;
};

// Drives one continuous run of the app, so each shot depends on the state left by the steps before
// it. Returns 3 without a renderer or font, 4 if the menu does not appear, otherwise 0; a PNG that
// cannot be written is only logged.
int Render(const Options& options, int width, int height) {
    // At 60 frames a second, StepSeconds(0.3f) is 18 frames, and the limits given to RunUntil are
    // frames too.
    eng::HeadlessRunner runner(width, height, 60);
    scenes::RegisterAll();
    eng::FrameCapture capture(width, height);
    if (!capture.Valid() || !capture.drawer().fonts().Available()) {
        std::fprintf(stderr, "shell_screens: no offscreen renderer or no font\n");
        return 3;
    }
    std::filesystem::create_directories(options.out);
    // Draws the state as it stands without stepping the runner, so callers step first to let a
    // change show.
    auto save = [&](const std::string& name) {
        const std::string file = options.out + "/" + name + ".png";
        if (!capture.Draw() || !capture.SavePng(file)) eng::LogError("could not write " + file);
    };
    runner.LoadScene("Splash");
    runner.StepSeconds(0.3f);
    save("launch_screen");
    // Also true when the launch object or its component is absent, so the wait does not run to its
    // limit for a screen that is not there.
    auto launchReleased = [] {
        eng::GameObject* launch = eng::GameObject::Find("AppOpenAdLoading");
        auto* screen = launch ? launch->GetComponent<Vandrel::AppOpenAdLoading>() : nullptr;
        return !screen || screen->released();
    };
    // Waits at most 1200 frames, 20 seconds of virtual time, and goes on to the splash shots
    // either way.
    runner.RunUntil(launchReleased, 1200);
    runner.StepSeconds(0.3f);
    save("splash_early");
    runner.StepSeconds(1.0f);
    save("splash");
    // Both conditions matter: the code below uses the menu instance, and the shots need its scene
    // to be the active one. The limit is 10 virtual seconds.
    if (!runner.RunUntil([] { return Ctrl_Menu::Instance && eng::SceneManager::activeSceneName() == "Menu"; }, 600)) {
        std::fprintf(stderr, "shell_screens: the menu never came\n");
        return 4;
    }
    runner.StepSeconds(1.0f);
    Ctrl_Menu* menu = Ctrl_Menu::Instance.Get();
    // If left open, the rating popup would show in the plain menu shots.
    if (menu->goRate) menu->goRate->SetActive(false);
    for (LanguageCode language : kAllLanguageCodes) {
        const std::string suffix = "_" + std::string(LanguageCodeName(language));
        GameManager::Instance->language_ = language;
        // Gives the texts frames in which to take up the new language before the shot.
        runner.Step(2);
        save("menu" + suffix);
        const struct {
            const char* name;
            eng::GameObject* panel;
        } panels[] = {{"profile", menu->profile->gameObject()},
                      {"settings", menu->settings->gameObject()},
                      {"rate", menu->goRate.Get()}};
        // One panel is open at a time; each is closed and a frame stepped before the next, so that
        // shots do not overlap.
        for (const auto& p : panels) {
            p.panel->SetActive(true);
            // The language was switched here, not with the settings' own buttons: show its name
            // as those buttons would.
            if (p.panel == menu->settings->gameObject()) menu->settings->ActualizarIdiomaSinBanderas();
            runner.StepSeconds(0.4f);
            save(p.name + suffix);
            p.panel->SetActive(false);
            runner.Step();
        }
    }
    // Fixes the language for the remaining shots, which would otherwise use whichever came last in
    // the loop.
    GameManager::Instance->language_ = LanguageCode::EN;
    menu->profile->gameObject()->SetActive(true);
    runner.StepSeconds(0.5f);
    Ctrl_Profile::Instance->iName->ActivateInputField();
    runner.StepSeconds(0.1f);
    save("profile_editing");
    // Ends the editing before the panel closes, so that the avatar shots do not start with an
    // active field.
    Ctrl_Profile::Instance->iName->DeactivateInputField();
    menu->profile->gameObject()->SetActive(false);
    runner.Step();
    for (Avatar* avatar : GameManager::Instance->lAvatares) {
        // The file number is the avatar's enum value, not its place in the list.
        const std::string suffix = "_avatar" + std::to_string(static_cast<int>(avatar->avatar));
        eng::GameObject* profile = menu->profile->gameObject();
        profile->SetActive(true);
        runner.Step();
        Ctrl_Profile::Instance->SelectAvatar(avatar, false);
        // The surprised figure is caught a quarter of a second after the choice; the shot at rest
        // comes 1.45 seconds after it.
        runner.StepSeconds(0.25f);
        save("profile" + suffix + "_surprised");
        runner.StepSeconds(1.2f);
        save("profile" + suffix);
        // With the profile closed, the next shot shows the menu with the avatar just chosen.
        profile->SetActive(false);
        runner.StepSeconds(0.5f);
        save("menu" + suffix);
    }
    // Comes last because the curtain covers the screen and is not opened again. The shots fall 0.2
    // and 0.5 seconds into the closing.
    GameManager::Instance->Transicion(true);
    runner.StepSeconds(0.2f);
    save("curtain_closing");
    runner.StepSeconds(0.3f);
    save("curtain_closed");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the app shell's screens in every language to PNG files, without a display"};
    Options options;
    app.add_option("--out", options.out, "Folder for the PNG files");
    app.add_option("--size", options.size, "Screen size, WIDTHxHEIGHT");
    app.add_option("--data-dir", options.dataDir, "Folder for preferences (default: a fresh temporary folder)");
    CLI11_PARSE(app, argc, argv);
    int width = 0, height = 0;
    char extra = 0;
    // The extra character catches trailing text: "1280x720" converts two values and passes,
    // "1280x720p" converts three and is refused, as is "1280x" with one.
    if (std::sscanf(options.size.c_str(), "%dx%d%c", &width, &height, &extra) != 2 || width <= 0 || height <= 0 ||
        width > 8192 || height > 8192) {
        std::fprintf(stderr, "shell_screens: --size expects WIDTHxHEIGHT\n");
        return 1;
    }
    // Set up before Render creates the runner and kept until after the runner is gone, so the
    // whole run uses this folder.
    const eng::ScopedDataDir dataDir(options.dataDir);
    return Render(options, width, height);
}
