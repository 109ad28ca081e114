#pragma once
// A sound emitter for components: a clip with its volume, loop and pitch settings, and the
// voices it has started on the device. Play restarts its clip; PlayOneShot layers extra
// sounds that keep playing alongside. Destroying the source stops its sounds.
#include "engine/audio/AudioDevice.h"

#include <vector>

namespace eng {

class AudioSource {
public:
    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;

    void SetClip(AudioClip clip) { clip_ = std::move(clip); }
    const AudioClip& Clip() const { return clip_; }

    // 0..1; applies at once to everything this source is playing.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // Loop and pitch apply from the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    float Pitch() const { return pitch_; }

    // Starts the clip from its beginning (stopping the previous Play, not the one-shots).
    void Play();
    // Plays a clip once at volumeScale times the source's volume, alongside anything playing.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // The clip or any one-shot is still sounding.
    bool IsPlaying() const;

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1.0f;
    };

    void ForgetEndedOneShots();

    AudioDevice* device_;
    AudioClip clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace eng
