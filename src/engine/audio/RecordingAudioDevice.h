#pragma once
// The headless audio device: plays nothing, but keeps a record of every call with the engine
// time it happened at, and answers "is it playing" from each clip's length on that clock
// (a looping voice plays until stopped). Tests read the record.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicFade.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class AudioCall { PlayVoice, StopVoice, SetVoiceVolume, PlayMusic, StopMusic, SetMusicVolume };

struct AudioRecord {
    std::int64_t atMicroseconds = 0;
    AudioCall call = AudioCall::PlayVoice;
    VoiceId voice = 0;      // voice calls
    std::string clip;       // PlayVoice / PlayMusic
    float volume = 0.0f;    // PlayVoice / SetVoiceVolume / SetMusicVolume
    float pitch = 1.0f;     // PlayVoice
    bool loop = false;      // PlayVoice / PlayMusic
    double fadeSeconds = 0; // PlayMusic / StopMusic
};

class RecordingAudioDevice final : public AudioDevice {
public:
    AudioClip LoadClip(const std::filesystem::path& folder, const std::string& name) override;
    AudioClip LoadMusic(const std::filesystem::path& folder, const std::string& name) override;
    // Time never runs backwards here: an earlier time than the last one is ignored.
    void Update(std::int64_t nowMicroseconds) override;

    VoiceId PlayVoice(const AudioClip& clip, const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    std::uint64_t VoiceEndings() const override { return voiceEndings_; }

    void PlayMusic(const AudioClip& clip, double fadeSeconds, bool loop) override;
    void StopMusic(double fadeSeconds) override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }
    bool IsMusicPlaying() const override;

    std::int64_t Now() const { return now_; }
    const std::vector<AudioRecord>& Records() const { return records_; }
    // Volume a voice plays at now (0 once it has ended).
    float VoiceVolume(VoiceId voice) const;
    // What a listener would hear of the music now: music volume times the fade's gain.
    float MusicLevel() const;
    const AudioClip& MusicClip() const { return music_.clip; }
    void ClearRecords() { records_.clear(); }

private:
    struct Voice {
        VoiceId id = 0;
        std::int64_t endsAt = 0;  // exclusive
        float volume = 1.0f;
        bool loop = false;
        bool stopped = false;
    };
    struct Music {
        AudioClip clip;
        std::int64_t startedAt = 0;
        bool loop = false;
        bool playing = false;
        MusicFade fade;
    };

    void Record(AudioRecord record);
    const Voice* FindVoice(VoiceId voice) const;
    Voice* FindVoice(VoiceId voice);
    bool Playing(const Voice& voice) const;

    std::int64_t now_ = 0;
    VoiceId lastVoice_ = 0;
    // The voices started and not yet dropped, by rising id (ids only grow: a new voice goes last).
    // A handful sound at once: a short list finds one faster than a hash table.
    std::vector<Voice> voices_;
    // No voice that is not looping ends before this time: ended voices are dropped from then on.
    std::int64_t nextEnd_ = 0;
    std::uint64_t voiceEndings_ = 1;   // grows at every stop, silent start and sweep of ended voices
    Music music_;
    float musicVolume_ = 1.0f;
    std::vector<AudioRecord> records_;
};

}  // namespace eng
