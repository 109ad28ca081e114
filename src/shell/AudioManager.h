#pragma once
// The sound-effect and music service reached through its single instance.
#include "engine/Component.h"
#include "engine/Records.h"

class AudioManager : public eng::Component {
public:
    static AudioManager* Instance;

    // Plays one effect; a scene-dependent effect stops with its scene.
    void PlaySound(const eng::ClipHandle& clip, float volume = 1.0f, bool sceneDependent = true);
    void PlayMusic(const eng::ClipHandle& clip, float volume = 1.0f);

    int soundsPlayed() const { return soundsPlayed_; }
    const eng::ClipHandle& lastSound() const { return lastSound_; }

    void Awake() override;
    void OnDestroy() override;

private:
    int soundsPlayed_ = 0;
    eng::ClipHandle lastSound_;
    eng::ClipHandle music_;
};
