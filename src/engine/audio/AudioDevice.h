#pragma once
// The sound output the engine talks to: effect voices and one music stream. The engine hands
// it the current time every frame; music fades follow that time, so they slow down or stop
// with the engine's clock. Two kinds exist: MixerAudioDevice (SDL2_mixer, real sound) and
// RecordingAudioDevice (headless: plays nothing, records every call for tests).
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// One playing sound of an effect; 0 means "none".
using VoiceId = std::uint64_t;

struct VoiceSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 2 plays an octave up in half the time
    bool loop = false;
};

class AudioDevice {
public:
    AudioDevice() : serial_(NextSerial()) {}
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice() = default;

    // A number no other device of this run has, not even one made later at the same address:
    // what caches of a device's clips are keyed on.
    std::uint64_t Serial() const { return serial_; }

    // Loads a clip by name (with or without ".wav"/".ogg") from a folder. A missing or broken
    // file logs one line and gives a silent clip of duration 0.
    virtual AudioClip LoadClip(const std::filesystem::path& folder, const std::string& name) = 0;
    // Same, for a long piece meant for PlayMusic: streamed from the file rather than decoded whole.
    // Either kind of clip can be used either way.
    virtual AudioClip LoadMusic(const std::filesystem::path& folder, const std::string& name) = 0;

    // The engine's current time, once per frame.
    virtual void Update(std::int64_t nowMicroseconds) = 0;

    // Starts a clip. Always returns a fresh id; a silent clip gives a voice that has already ended.
    virtual VoiceId PlayVoice(const AudioClip& clip, const VoiceSettings& settings) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    // Grows whenever a voice may have stopped sounding (stopped, ended, or started silent), so
    // a caller can tell that none of its voices ended since it last looked. 0: cannot tell
    // (voices end on their own, e.g. on the sound thread), so look every time.
    virtual std::uint64_t VoiceEndings() const { return 0; }

    // Starts the music at once (replacing any), rising from silence over fadeSeconds.
    virtual void PlayMusic(const AudioClip& clip, double fadeSeconds, bool loop) = 0;
    // Fades the music out over fadeSeconds, then stops it; 0 stops at once.
    virtual void StopMusic(double fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    // True from PlayMusic until the music ends or its fade-out has finished.
    virtual bool IsMusicPlaying() const = 0;

private:
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    const std::uint64_t serial_;
};

}  // namespace eng
