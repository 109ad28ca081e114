#pragma once
// Real sound on SDL2_mixer: effects on mixer channels (pitched effects play a resampled copy
// of the clip, cached per pitch), one music stream whose fades follow the engine's clock.
// When no audio device opens, it switches SDL to the "dummy" driver and carries on silently.
// The device opens on a worker thread (probing sound servers can take a tenth of a second), so
// the window shows its first frames meanwhile; the first call that needs the mixer waits for it.
// SDL2_mixer itself is loaded by that thread (MixerOnDemand.h); without it the game is silent.
// Clips are decoded on first play, not when loaded; a long looping voice at normal pitch (the
// scenes' music) is streamed from its file on the mixer's music stream when that is free, rather
// than decoded whole. Create one at a time, after SDL's video and
// event subsystems are up; it owns SDL's audio subsystem while it lives.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicFade.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct SDL_Thread;

namespace eng {

struct MixerClip;

class MixerAudioDevice final : public AudioDevice {
public:
    // The device opens on a thread of its own, started now or, when `startOpening` is false, by
    // StartOpening(): the window starts it after its first frame, whose drawing set-up it would
    // otherwise slow (both map libraries). A call that needs the device before then opens it on
    // the spot.
    explicit MixerAudioDevice(bool startOpening = true);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    AudioClip LoadClip(const std::filesystem::path& folder, const std::string& name) override;
    AudioClip LoadMusic(const std::filesystem::path& folder, const std::string& name) override;
    void Update(std::int64_t nowMicroseconds) override;

    VoiceId PlayVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;

    void PlayMusic(const AudioClip& clip, double fadeSeconds, bool loop) override;
    void StopMusic(double fadeSeconds) override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }
    bool IsMusicPlaying() const override;

    // Starts opening the device on its thread (once).
    void StartOpening();
    bool IsOpen();
    // SDL is running on its silent "dummy" driver (asked for, or fallen back to).
    bool UsesDummyDriver();
    // Length of the samples an effect at this pitch plays (0 if it cannot be played).
    double SampleSeconds(const AudioClip& clip, float pitch);

private:
    bool OpenMixer();
    // Waits for the worker thread's open (starting it first if it has not started), then falls
    // back to the dummy driver when it failed.
    void FinishOpening();
    // True once the mixer is ready without waiting for it (per-frame work skips until then).
    bool OpenedWithoutWaiting();
    void JoinOpener();
    MixerClip& ClipCache(const AudioClip& clip);
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    Mix_Chunk* PitchedCopy(const Mix_Chunk& original, float pitch) const;
    int FreeChannel();
    double ChunkSeconds(const Mix_Chunk& chunk) const;
    void ApplyMusicVolume();
    void ForgetEndedVoices();
    bool StreamVoice(VoiceId id, const AudioClip& clip, const VoiceSettings& settings);
    void StopStreamedVoice();

    bool openingStarted_ = false;
    SDL_Thread* opener_ = nullptr;   // an SDL thread, so SDL frees what it kept for it on exit
    std::atomic<bool> openerDone_{false};
    std::string openError_;
    bool fallbackTried_ = false;
    bool mixerMissing_ = false;   // SDL2_mixer could not be loaded: no sound, no fallback
    bool open_ = false;
    int frequency_ = 0;
    int outputChannels_ = 0;
    std::uint16_t format_ = 0;
    std::int64_t now_ = 0;
    VoiceId lastVoice_ = 0;
    std::vector<VoiceId> channelVoice_;  // which voice each mixer channel last started
    std::unordered_map<VoiceId, int> voiceChannel_;
    VoiceId streamedVoice_ = 0;   // the voice playing on the music stream, 0: none
    bool musicActive_ = false;
    MusicFade musicFade_;
    float musicVolume_ = 1.0f;
};

}  // namespace eng
