/*
 * Gives each scene name its builder function and runs the game in a window from the splash scene
 * on.
 */
#include "scenes/Scenes.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/sdl/WindowBackend.h"
#include "platform/SimulatedAdScreenView.h"
#include "scenes/MatchScene.h"
#include "scenes/OnlineScenes.h"
#include "scenes/ShellScenes.h"

namespace scenes {

// Must run before a scene is loaded, since loads go by these names.
void RegisterAll() {
    eng::SceneManager::Register(kSplashScene, [] { BuildSplashScene(); });
    eng::SceneManager::Register(kMenuScene, [] { BuildMenuScene(); });
    eng::SceneManager::Register("PruebaMapa 1", [] { BuildMatchScene({}); });
    eng::SceneManager::Register(kLobbyScene, [] { BuildLobbyScene(); });
    eng::SceneManager::Register(kNetcodeScene, [] { BuildNetcodeScene(); });
}

void LoadFirstScene() { eng::SceneManager::LoadScene(kSplashScene); }

void ConfigureDataDir(const std::string& dataDir) {
    // An empty argument leaves the engine's own choice of data directory.
    if (!dataDir.empty()) eng::SetDataDirOverride(dataDir);
}

int RunWindowed(int width, int height, long maxFrames) {
    // The window loop gets the set-up as a callback, which registers the scenes before it loads
    // the first one.
    return eng::RunWindowLoop(
        "Ostrane", width, height,
        [] {
            RegisterAll();
            // The simulated ad networks draw their banner and full-screen ads in the window.
            platform::SimulatedAdScreenView::Install();
            LoadFirstScene();
        },
        maxFrames);
}

}  // namespace scenes
