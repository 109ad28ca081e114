#pragma once
// The splash screen's component: its animation's events play the splash sound and then
// load the next scene. Until the animation system lands, the scene fires the two events
// at fixed times (soundAt, endAt seconds of game time).
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <string>

class SplashAnimFunctions : public eng::Component {
public:
    eng::AudioClip sound;
    std::string sceneToGo = "Game";
    std::unique_ptr<eng::AudioSource> AS;
    float soundAt = -1.0f;   // < 0: the animation calls PlaySound itself
    float endAt = -1.0f;     // < 0: the animation calls GoToScene itself

    void Awake() override;
    void Start() override;

    void PlaySound();
    void GoToScene();
};
