/*
 * Turns play, stop and volume calls into voices on the device and remembers their ids: one for the
 * main clip, a list for the one-shots. An id may outlive its sound, so the device is asked whether
 * a voice still plays before it is stopped. The list is pruned when a one-shot starts or the
 * volume changes, not once per frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

AudioSource::AudioSource(AudioDevice& device) : device_(&device) {}

AudioSource::~AudioSource() { Stop(); }

// The ids are taken out of the other source, so its destructor finds nothing to stop and the
// sounds carry on under this one.
AudioSource::AudioSource(AudioSource&& other) noexcept
    : device_(other.device_),
      clip_(std::move(other.clip_)),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      voice_(std::exchange(other.voice_, 0)),
      oneShots_(std::exchange(other.oneShots_, {})) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    if (this == &other) return *this;
    // Must run before device_ is replaced: the old ids mean something only to the old device.
    Stop();
    device_ = other.device_;
    clip_ = std::move(other.clip_);
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    loop_ = other.loop_;
    voice_ = std::exchange(other.voice_, 0);
    oneShots_ = std::exchange(other.oneShots_, {});
    return *this;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (device_->IsVoicePlaying(voice_)) device_->SetVoiceVolume(voice_, volume_);
    ForgetEndedOneShots();
    // Each one-shot keeps its own scale: at volume 0.5, a shot of scale 0.5 plays at 0.25.
    for (const OneShot& shot : oneShots_) device_->SetVoiceVolume(shot.voice, volume_ * shot.scale);
}

void AudioSource::Play() {
    if (device_->IsVoicePlaying(voice_)) device_->StopVoice(voice_);
    voice_ = device_->PlayVoice(clip_, {.volume = volume_, .pitch = pitch_, .loop = loop_});
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    ForgetEndedOneShots();
    const float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    const VoiceId voice = device_->PlayVoice(clip, {.volume = volume_ * scale, .pitch = pitch_, .loop = false});
    oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() {
    if (!device_) return;
    if (device_->IsVoicePlaying(voice_)) device_->StopVoice(voice_);
    voice_ = 0;
    for (const OneShot& shot : oneShots_)
        if (device_->IsVoicePlaying(shot.voice)) device_->StopVoice(shot.voice);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    if (device_->IsVoicePlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const OneShot& shot) { return device_->IsVoicePlaying(shot.voice); });
}

void AudioSource::ForgetEndedOneShots() {
    std::erase_if(oneShots_, [this](const OneShot& shot) { return !device_->IsVoicePlaying(shot.voice); });
}

}  // namespace eng
