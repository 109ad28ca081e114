/*
 * Plays effects, music and caller-held sources on one audio device and moves their state on once a
 * frame. An effect enters three parallel lists when it starts; a scene load marks the
 * scene-dependent ones, and Update then fades the marked ones and drops those that have ended.
 * Music has a single source: PlayMusic either starts a clip at once or leaves it waiting for
 * StepMusicFade to swap in. Awake must run before any music call, as it creates that source. Clips
 * come from a cache shared by all callers and tied to the current device.
 */
#include "shell/AudioManager.h"

#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Engine.h"
#include "engine/Time.h"

#include <algorithm>
#include <utility>

namespace {
// Null means that no device was set, and Device() then falls back to the engine's own. The pointer
// is not owned, so a device set here must outlive its use.
eng::AudioDevice*& WiredDevice() {
    static eng::AudioDevice* device = nullptr;
    return device;
}
// One handle per clip name, so every scene that names a clip gets the same clip. A game names
// a few dozen clips: a flat list finds one faster than a tree of names.
using ClipList = std::vector<std::pair<std::string, eng::AudioClip>>;
ClipList& ClipCache() {
    static ClipList clips;
    return clips;
}

// The pointer leads into the list and holds only until the list grows or is cleared, so LoadClip
// copies the clip out at once.
eng::AudioClip* FindClip(ClipList& clips, const std::string& name) {
    for (auto& [clipName, clip] : clips)
        if (clipName == name) return &clip;
    return nullptr;
}
}  // namespace

eng::AudioDevice& AudioManager::Device() {
    eng::AudioDevice* device = WiredDevice();
    return device ? *device : eng::Engine::Get().audio();
}

void AudioManager::SetDevice(eng::AudioDevice* device) {
    WiredDevice() = device;
    ClipCache().clear();
}

eng::AudioClip AudioManager::LoadClip(const std::string& name) {
    // Clips belong to the device that loaded them: a new device starts a new cache (known by its
    // serial number, as a new device may be made where a destroyed one stood).
    static std::uint64_t cachedFor = 0;
    if (cachedFor != Device().Serial()) {
        ClipCache().clear();
        cachedFor = Device().Serial();
    }
    ClipList& clips = ClipCache();
    if (const eng::AudioClip* known = FindClip(clips, name)) return *known;
    eng::AudioClip loaded = Device().LoadClip(eng::AssetsDir() / "sounds", name);
    clips.emplace_back(name, loaded);
    return loaded;
}

// Only the first instance gets a music source and the scene subscription. The switches default to
// 1, and any stored value other than 1 reads as off.
void AudioManager::Awake() {
    if (Instance) return;   // a later copy stays inert
    Instance = this;
    isInstance_ = true;
    musicSource_ = NewSource();
    musicSource_->SetLoop(true);
    eng::SceneManager::sceneLoaded().Subscribe(this, [this](const std::string&) { OnSceneLoaded(); });
    musicaON_ = eng::Prefs().GetInt("musica", 1) == 1;
    volume_ = eng::Prefs().GetInt("PP_audioOnOff", 1) == 1;
}

void AudioManager::OnDestroy() {
    if (!isInstance_) return;
    // The subscribed lambda holds this object's address, so it must be gone before the object is.
    eng::SceneManager::sceneLoaded().Unsubscribe(this);
    if (Instance == this) Instance = nullptr;
}

// The device follows the engine clock, so what it records and when sounds end is exact.
AudioManager::Source AudioManager::NewSource() {
    eng::AudioDevice& device = Device();
    device.Update(eng::Engine::Get().clock().realTime());
    // Once set, this flag stays set: the ending count of one device says nothing about sources on
    // another, so EffectsMayHaveEnded then asks for a full look each frame.
    if (sourcesDeviceSerial_ != 0 && sourcesDeviceSerial_ != device.Serial()) sourcesOnSeveralDevices_ = true;
    sourcesDeviceSerial_ = device.Serial();
    return std::make_shared<eng::AudioSource>(device);
}

// With sound switched off the effect still plays, at volume 0, so it ends and is removed in the
// usual way. The three lists must grow together, because one index addresses the same effect in
// all of them.
AudioManager::Source AudioManager::PlaySound(const eng::AudioClip& clip, float playVolume, bool sceneDependant) {
    Source source = NewSource();
    source->SetClip(clip);
    source->SetVolume(volume_ ? playVolume : 0.0f);
    source->Play();
    fxSources_.push_back(source);
    fxSources_SceneDependant.push_back(sceneDependant ? 1 : 0);
    fxSources_BajarVolumen.push_back(0);
    return source;
}

AudioManager::Source AudioManager::PlaySound(const eng::ClipHandle& clip, float playVolume, bool sceneDependant) {
    return PlaySound(clip.empty() ? eng::AudioClip() : LoadClip(clip.name), playVolume, sceneDependant);
}

void AudioManager::PlayMusic(const eng::ClipHandle& clip, float playVolume) {
    PlayMusic(clip.empty() ? eng::AudioClip() : LoadClip(clip.name), playVolume);
}

AudioManager::Source AudioManager::PlaySound(const eng::AudioClip& clip, bool sceneDependant) {
    return PlaySound(clip, 1.0f, sceneDependant);
}

// The pitch is drawn around 1: rPitch 0.1 gives 0.9 to 1.1. These effects are always
// scene-dependent.
AudioManager::Source AudioManager::PlaySoundPitchRandomize(const eng::AudioClip& clip, float rPitch, float playVolume) {
    Source source = NewSource();
    source->SetClip(clip);
    source->SetPitch(eng::Random::Range(1.0f - rPitch, 1.0f + rPitch));
    source->SetVolume(volume_ ? playVolume : 0.0f);
    source->Play();
    fxSources_.push_back(source);
    fxSources_SceneDependant.push_back(1);
    fxSources_BajarVolumen.push_back(0);
    return source;
}

AudioManager::Source AudioManager::PlayClick(float playVolume) { return PlaySound(audioClick, playVolume, true); }

// Only stops the source. It stays in the lists until Update finds that it no longer plays, so
// indices do not shift here.
bool AudioManager::StopSound(const Source& AS) {
    const auto it = std::find(fxSources_.begin(), fxSources_.end(), AS);
    if (it == fxSources_.end()) return false;
    (*it)->Stop();
    return true;
}

// Erases the same index from all three lists to keep them aligned. Later effects move down by one,
// which is why the callers loop from the back.
void AudioManager::RemoveEffect(std::size_t index) {
    fxSources_[index]->Stop();
    fxSources_.erase(fxSources_.begin() + static_cast<std::ptrdiff_t>(index));
    fxSources_SceneDependant.erase(fxSources_SceneDependant.begin() + static_cast<std::ptrdiff_t>(index));
    fxSources_BajarVolumen.erase(fxSources_BajarVolumen.begin() + static_cast<std::ptrdiff_t>(index));
}

// Marks only effects already in the lists; one started after the load has flag 0 and plays to its
// end.
void AudioManager::OnSceneLoaded() {
    for (std::size_t i = 0; i < fxSources_.size(); ++i)
        if (fxSources_SceneDependant[i]) {
            fxSources_BajarVolumen[i] = 1;
            anyFading_ = true;
        }
}

void AudioManager::Update() {
    if (!isInstance_) return;
    eng::AudioDevice& device = Device();
    // The device is brought up to date first, so that endings due by now are counted before the
    // check below reads them.
    device.Update(eng::Engine::Get().clock().realTime());
    if (EffectsMayHaveEnded(device)) RemoveEndedEffects();
    if (anyFading_) FadeEffects();
    StepMusicFade();
}

void AudioManager::RemoveEndedEffects() {
    for (std::size_t i = fxSources_.size(); i-- > 0;)
        if (!fxSources_[i]->IsPlaying()) RemoveEffect(i);
    // Taken after the removals (their stops count as endings): the next frame has nothing new to see.
    const eng::AudioDevice& device = Device();
    effectsSeen_ = {device.Serial(), device.VoiceEndings(), fxSources_.size()};
}

void AudioManager::FadeEffects() {
    // Cleared first and set again by each effect still fading, so the pass stops running once none
    // is left.
    anyFading_ = false;
    for (std::size_t i = fxSources_.size(); i-- > 0;) {
        if (!fxSources_BajarVolumen[i]) continue;
        eng::AudioSource& source = *fxSources_[i];
        // An effect that reached 0 is removed one frame later; a muted one goes on its first pass.
        if (source.Volume() <= 0.0f) {
            RemoveEffect(i);
            continue;
        }
        anyFading_ = true;
        // The step is the same whatever the starting volume: over 0.3 s a frame of 0.03 s takes
        // off 0.1, so an effect at 0.5 is silent after about 0.15 s.
        source.SetVolume(std::max(0.0f, source.Volume() - eng::Time::deltaTime() / fadeTimeInSeconds_));
    }
}

// t is the share of the fade that has passed: 0.15 s into 0.3 s gives t 0.5 and volume 0.5. With
// sound off the volume is left alone, but the time still runs, so the change of clip happens all
// the same.
void AudioManager::StepMusicFade() {
    if (!changingMusic_) return;
    const float t = (eng::Time::time() - startTime_) / fadeTimeInSeconds_;
    if (volume_) musicSource_->SetVolume(1.0f - std::clamp(t, 0.0f, 1.0f));
    if (t < 1.0f) return;
    musicSource_->Stop();
    // An empty next clip means a plain stop, as set by StopMusic; otherwise the waiting clip
    // starts at its own volume.
    if (nextMusicClip_) {
        currentMusicVolume_ = nextMusicVolume_;
        musicSource_->SetVolume(volume_ ? nextMusicVolume_ : 0.0f);
        musicSource_->SetClip(nextMusicClip_);
        musicSource_->Play();
    }
    changingMusic_ = false;
}

// While music is switched off the request is dropped, not kept for later. A silent source starts
// the clip at once; a different clip waits for the fade; the clip already playing is not
// restarted.
void AudioManager::PlayMusic(const eng::AudioClip& clip, float playVolume) {
    if (!musicaON_) return;
    if (!musicSource_->IsPlaying()) {
        if (volume_) {
            currentMusicVolume_ = playVolume;
            musicSource_->SetVolume(playVolume);
        } else {
            musicSource_->SetVolume(0.0f);
        }
        musicSource_->SetClip(clip);
        musicSource_->Play();
    } else if (!(clip == musicSource_->Clip())) {
        // A further request during the fade replaces the waiting clip and starts the fade time
        // anew.
        nextMusicClip_ = clip;
        nextMusicVolume_ = playVolume;
        changingMusic_ = true;
        startTime_ = eng::Time::time();
    } else if (changingMusic_ && !nextMusicClip_) {
        // The very clip is fading to a stop (music switched off and on again within the
        // fade): keep it playing instead of letting the fade silence it.
        changingMusic_ = false;
        musicSource_->SetVolume(volume_ ? currentMusicVolume_ : 0.0f);
    }
}

void AudioManager::StopMusic(bool withFade) {
    if (!withFade) {
        musicSource_->Stop();
        return;
    }
    // Emptying the next clip also cancels a waiting change, so StepMusicFade ends in silence.
    nextMusicClip_ = eng::AudioClip();
    changingMusic_ = true;
    startTime_ = eng::Time::time();
}

// The null check covers an instance whose Awake has not created a music source.
bool AudioManager::IsMusicPlaying() const { return musicSource_ && musicSource_->IsPlaying(); }

void AudioManager::ChangeMusicVolume(float volume) {
    if (IsMusicPlaying() && volume_) musicSource_->SetVolume(volume);
}

// Switching on does not start any music; a caller has to call PlayMusic again.
void AudioManager::SetMusicaOn(bool opt) {
    musicaON_ = opt;
    eng::Prefs().SetInt("musica", opt ? 1 : 0);
    if (!opt) StopMusic(true);
    eng::Prefs().Save();
}

void AudioManager::SetAllVolumes(float effects, float music) {
    for (const Source& s : fxSources_) s->SetVolume(effects);
    for (const Source& s : fxSourcesManual_) s->SetVolume(effects);
    musicSource_->SetVolume(music);
}

void AudioManager::SetVolume(bool opt) {
    volume_ = opt;
    if (opt)
        SetAllVolumes(1.0f, currentMusicVolume_);
    else
        SetAllVolumes(0.0f, 0.0f);
    eng::Prefs().SetInt("PP_audioOnOff", opt ? 1 : 0);
    eng::Prefs().Save();
}

void AudioManager::ToggleVolume() {
    volume_ = !volume_;
    SetAllVolumes(volume_ ? 1.0f : 0.0f, volume_ ? 1.0f : 0.0f);
    eng::Prefs().SetInt("PP_audioOnOff", volume_ ? 1 : 0);
}

// A null AS makes a new source, which the caller keeps and passes again to reuse it. A source not
// in the manual list is refused with nullptr. Manual sources are not removed when they end, only
// by DeleteManualAudioSource.
AudioManager::Source AudioManager::PlayManualSound(const eng::AudioClip& clip, const Source& AS, float playVolume) {
    Source source = AS;
    if (!source) {
        source = NewSource();
        fxSourcesManual_.push_back(source);
    } else if (std::find(fxSourcesManual_.begin(), fxSourcesManual_.end(), AS) == fxSourcesManual_.end()) {
        return nullptr;
    }
    source->SetClip(clip);
    source->SetVolume(volume_ ? playVolume : 0.0f);
    source->Play();
    return source;
}

bool AudioManager::IsManualSoundPlaying(const Source& AS) const { return AS && AS->IsPlaying(); }

bool AudioManager::DeleteManualAudioSource(const Source& AS) {
    const auto it = std::find(fxSourcesManual_.begin(), fxSourcesManual_.end(), AS);
    if (it == fxSourcesManual_.end()) return false;
    (*it)->Stop();
    fxSourcesManual_.erase(it);
    return true;
}
