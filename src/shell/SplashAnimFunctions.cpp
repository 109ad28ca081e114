/*
 * Hands the timing of the splash to its animation: the constructor registers the event handlers,
 * and Awake creates the audio source that PlaySound needs.
 */
#include "shell/SplashAnimFunctions.h"

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "shell/AudioManager.h"

SplashAnimFunctions::SplashAnimFunctions() {
    RegisterAnimationEvent("PlaySound", [this] { PlaySound(); });
    RegisterAnimationEvent("GoToScene", [this] { GoToScene(); });
}

void SplashAnimFunctions::Awake() {
    AS = std::make_unique<eng::AudioSource>(AudioManager::Device());
    AS->SetClip(sound);
}

// Not through the sound service: the sound switch does not silence the splash.
void SplashAnimFunctions::PlaySound() {
    // Both settings default to 0, so with nothing stored the first condition holds and the sound
    // plays.
    const bool gateOpen =
        eng::Prefs().GetInt("FgER6Dwvvx334PI1", 0) == 0 || eng::Prefs().GetInt("DP81n6i9Jhg54xcI", 0) == 1;
    if (!gateOpen) return;
    AS->SetClip(sound);
    AS->Play();
}

void SplashAnimFunctions::GoToScene() { eng::SceneManager::LoadScene(sceneToGo); }
