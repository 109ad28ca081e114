/*
 * Simulates playback on a clock that Update moves forward, while each play, stop and volume call
 * is appended to a record stamped with that clock. A started voice is stored with its end time,
 * and queries compare that time with the clock. Update sweeps out ended voices, but skips the walk
 * until the earliest possible end is reached. Music is held apart from the voices, with its own
 * fade.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/audio/ClipFiles.h"
#include "engine/audio/PitchResampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace eng {

namespace {
// A NaN or infinite volume counts as silence.
float ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

// How long the clip sounds at a pitch already quantized (QuantizePitch).
std::int64_t PlayedLength(const AudioClip& clip, float quantizedPitch) {
    if (!clip.IsAudible()) return 0;
    // The pitch is at least 0.05 after quantizing, so the division is sound. A one-second clip at
    // pitch 2 lasts 500000 microseconds.
    return static_cast<std::int64_t>(std::llround(clip.DurationSeconds() * 1e6 / quantizedPitch));
}
}  // namespace

AudioClip RecordingAudioDevice::LoadClip(const std::filesystem::path& folder, const std::string& name) {
    return LoadClipInfo(folder, name);
}

AudioClip RecordingAudioDevice::LoadMusic(const std::filesystem::path& folder, const std::string& name) {
    return LoadClipInfo(folder, name);
}

void RecordingAudioDevice::Update(std::int64_t nowMicroseconds) {
    now_ = std::max(now_, nowMicroseconds);
    if (music_.playing && music_.fade.FadedOut(now_)) music_.playing = false;
    // nextEnd_ is a lower bound. It may be too early, as after StopVoice removes the voice that
    // set it, which costs one needless sweep; too late would leave ended voices in the list.
    if (now_ < nextEnd_) return;
    ++voiceEndings_;
    std::erase_if(voices_, [this](const Voice& voice) { return !Playing(voice); });
    nextEnd_ = std::numeric_limits<std::int64_t>::max();
    for (const Voice& voice : voices_)
        if (!voice.loop) nextEnd_ = std::min(nextEnd_, voice.endsAt);
}

void RecordingAudioDevice::Record(AudioRecord record) {
    // Overwrites any time the caller set, so the records stay in clock order.
    record.atMicroseconds = now_;
    records_.push_back(std::move(record));
}

// A plain walk: the list is short and the music's voice, asked for most, sits near its front.
const RecordingAudioDevice::Voice* RecordingAudioDevice::FindVoice(VoiceId voice) const {
    // The first id not below the wanted one settles it: with 3, 5 and 9 in the list, a search for
    // 6 stops at 9 and finds nothing. This relies on the list staying sorted by id.
    for (const Voice& v : voices_)
        if (v.id >= voice) return v.id == voice ? &v : nullptr;
    return nullptr;
}

RecordingAudioDevice::Voice* RecordingAudioDevice::FindVoice(VoiceId voice) {
    return const_cast<Voice*>(std::as_const(*this).FindVoice(voice));
}

VoiceId RecordingAudioDevice::PlayVoice(const AudioClip& clip, const VoiceSettings& settings) {
    // Ids start at 1, so 0, the default in Voice and AudioRecord, names no started voice.
    const VoiceId id = ++lastVoice_;
    const float pitch = QuantizePitch(settings.pitch);
    const std::int64_t length = PlayedLength(clip, pitch);
    Voice voice;
    voice.id = id;
    voice.endsAt = now_ + length;
    voice.volume = ClampVolume(settings.volume);
    // A clip without length cannot loop, or it would count as playing until stopped. The record
    // below still keeps the loop setting that was asked for.
    voice.loop = settings.loop && length > 0;
    if (length > 0) {
        voices_.push_back(voice);
        if (!voice.loop) nextEnd_ = std::min(nextEnd_, voice.endsAt);
    } else {
        ++voiceEndings_;   // ended as it started
    }
    Record({.call = AudioCall::PlayVoice, .voice = id, .clip = clip.Name(), .volume = voice.volume,
            .pitch = pitch, .loop = settings.loop});
    return id;
}

void RecordingAudioDevice::StopVoice(VoiceId voice) {
    AudioRecord record;
    record.call = AudioCall::StopVoice;
    record.voice = voice;
    Record(std::move(record));
    // erase keeps the order of the remaining ids, which FindVoice needs; swapping with the last
    // voice would break it.
    if (const Voice* found = FindVoice(voice)) voices_.erase(voices_.begin() + (found - voices_.data()));
    // Grows even when the id is unknown or already ended, so read it as a sign of change and not
    // as a count of voices.
    ++voiceEndings_;
}

void RecordingAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    AudioRecord record;
    record.call = AudioCall::SetVoiceVolume;
    record.voice = voice;
    record.volume = ClampVolume(volume);
    Record(std::move(record));
    if (Voice* found = FindVoice(voice)) found->volume = ClampVolume(volume);
}

bool RecordingAudioDevice::Playing(const Voice& voice) const { return voice.loop || now_ < voice.endsAt; }

bool RecordingAudioDevice::IsVoicePlaying(VoiceId voice) const {
    const Voice* found = FindVoice(voice);
    return found && Playing(*found);
}

float RecordingAudioDevice::VoiceVolume(VoiceId voice) const {
    return IsVoicePlaying(voice) ? FindVoice(voice)->volume : 0.0f;
}

void RecordingAudioDevice::PlayMusic(const AudioClip& clip, double fadeSeconds, bool loop) {
    Record({.call = AudioCall::PlayMusic, .clip = clip.Name(), .loop = loop, .fadeSeconds = fadeSeconds});
    // Drops the old clip and its fade together. The music volume lies outside Music and so carries
    // over.
    music_ = Music{};
    music_.clip = clip;
    music_.startedAt = now_;
    music_.loop = loop;
    music_.playing = clip.IsAudible();
    music_.fade.FadeIn(now_, fadeSeconds);
}

void RecordingAudioDevice::StopMusic(double fadeSeconds) {
    AudioRecord record;
    record.call = AudioCall::StopMusic;
    record.fadeSeconds = fadeSeconds;
    Record(std::move(record));
    // Music that ran out by its length may still have the flag set; clearing it here avoids
    // starting a fade on it.
    if (!IsMusicPlaying()) {
        music_.playing = false;
        return;
    }
    music_.fade.FadeOut(now_, fadeSeconds);
    // A zero fade is over at the moment it starts, so the music stops now instead of at the next
    // Update.
    if (music_.fade.FadedOut(now_)) music_.playing = false;
}

void RecordingAudioDevice::SetMusicVolume(float volume) {
    musicVolume_ = ClampVolume(volume);
    AudioRecord record;
    record.call = AudioCall::SetMusicVolume;
    record.volume = musicVolume_;
    Record(std::move(record));
}

bool RecordingAudioDevice::IsMusicPlaying() const {
    if (!music_.playing || music_.fade.FadedOut(now_)) return false;
    // Unlooped music ends by its own length even during a fade.
    return music_.loop || now_ < music_.startedAt + music_.clip.DurationMicroseconds();
}

float RecordingAudioDevice::MusicLevel() const {
    return IsMusicPlaying() ? musicVolume_ * music_.fade.Gain(now_) : 0.0f;
}

}  // namespace eng
