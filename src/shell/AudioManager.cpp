#include "shell/AudioManager.h"

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::Awake() {
    if (!Instance) Instance = this;
}

void AudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::PlaySound(const eng::ClipHandle& clip, float /*volume*/, bool /*sceneDependent*/) {
    ++soundsPlayed_;
    lastSound_ = clip;
}

void AudioManager::PlayMusic(const eng::ClipHandle& clip, float /*volume*/) { music_ = clip; }
