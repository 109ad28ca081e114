#pragma once
// The splash screen's component: the events "PlaySound" and "GoToScene" of the splash
// animation (an animator on the same object) play the splash sound and then load the next
// scene.
#include "engine/Component.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <string>

class SplashAnimFunctions : public eng::Component, public eng::AnimationEventReceiver {
public:
    eng::AudioClip sound;
    std::string sceneToGo = "Game";
    std::unique_ptr<eng::AudioSource> AS;

    SplashAnimFunctions();
    void Awake() override;

    void PlaySound();
    void GoToScene();
};
