#pragma once
// The sound service: every sound effect and the background music. One instance lives on
// the persistent services object, so sounds continue across scene changes. Effects get a
// source each and are removed when they end; scene-dependent effects fade out once the next
// scene has loaded. Music changes fade the old piece out over 0.3 s. Two switches kept in
// the plain preference store silence the game: sound (effects and music volume) and music.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Records.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <string>
#include <vector>

class AudioManager : public eng::Component {
public:
    using Source = std::shared_ptr<eng::AudioSource>;

    static inline eng::Ref<AudioManager> Instance;

    // The sound output all sources play on (the window's mixer, or the recorder of
    // headless runs, which is the default).
    static eng::AudioDevice& Device();
    static void SetDevice(eng::AudioDevice* device);
    // Loads a clip from the assets' sounds folder.
    static eng::AudioClip LoadClip(const std::string& name);

    std::vector<Source> fxSources_;
    // One flag a byte (not std::vector<bool>'s bits): removing an ended effect is a plain move.
    std::vector<char> fxSources_SceneDependant;
    std::vector<char> fxSources_BajarVolumen;
    std::vector<Source> fxSourcesManual_;
    Source musicSource_;
    eng::AudioClip nextMusicClip_;
    bool changingMusic_ = false;
    float fadeTimeInSeconds_ = 0.3f;
    float startTime_ = 0.0f;
    bool volume_ = true;
    bool musicaON_ = true;
    float currentMusicVolume_ = 1.0f;
    float nextMusicVolume_ = 1.0f;
    eng::AudioClip audioClick;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    Source PlaySound(const eng::AudioClip& clip, float playVolume, bool sceneDependant);
    Source PlaySound(const eng::AudioClip& clip, bool sceneDependant);
    // Clips named by scene data (loaded from the sounds folder on first use).
    Source PlaySound(const eng::ClipHandle& clip, float playVolume, bool sceneDependant);
    void PlayMusic(const eng::ClipHandle& clip, float playVolume);
    Source PlaySoundPitchRandomize(const eng::AudioClip& clip, float rPitch, float playVolume);
    Source PlayClick(float playVolume);
    bool StopSound(const Source& AS);

    void PlayMusic(const eng::AudioClip& clip, float playVolume);
    void StopMusic(bool withFade);
    bool IsMusicPlaying() const;
    void ChangeMusicVolume(float volume);

    void SetMusicaOn(bool opt);
    void SetVolume(bool opt);
    void ToggleVolume();
    bool GetVolume() const { return volume_; }
    bool GetMusicON() const { return musicaON_; }

    Source PlayManualSound(const eng::AudioClip& clip, const Source& AS, float playVolume);
    bool IsManualSoundPlaying(const Source& AS) const;
    bool DeleteManualAudioSource(const Source& AS);

private:
    bool isInstance_ = false;
    // What the last look for ended effects saw: with the same device, the same number of effects
    // and no voice ending on the device since, every effect still plays. Devices are told apart
    // by their serial numbers (0: none), as a new one may be made where a destroyed one stood.
    struct EffectsSeen {
        std::uint64_t deviceSerial = 0;
        std::uint64_t voiceEndings = 0;
        std::size_t count = 0;
    };
    EffectsSeen effectsSeen_;
    std::uint64_t sourcesDeviceSerial_ = 0;   // the device the effects were made on
    bool sourcesOnSeveralDevices_ = false;
    bool anyFading_ = false;   // some effect is marked to fade out
    bool EffectsMayHaveEnded(const eng::AudioDevice& device) const {
        const std::uint64_t endings = device.VoiceEndings();
        return endings == 0 || sourcesOnSeveralDevices_ || endings != effectsSeen_.voiceEndings ||
               device.Serial() != effectsSeen_.deviceSerial || fxSources_.size() != effectsSeen_.count;
    }
    Source NewSource();
    void RemoveEffect(std::size_t index);
    void OnSceneLoaded();
    void RemoveEndedEffects();
    void FadeEffects();
    void StepMusicFade();
    void SetAllVolumes(float effects, float music);
};
