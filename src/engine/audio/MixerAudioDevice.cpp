/*
 * Plays effects on mixer channels and music on the mixer's single music stream, which a long
 * looping effect may borrow. Opening runs on a worker thread; FinishOpening joins it, and the
 * entry points that need the mixer go through it first, so the fields the worker writes are read
 * only after it is done. A voice counts as playing only while voiceChannel_ and channelVoice_
 * agree and its channel sounds. The music stream has one holder at a time: either musicActive_ is
 * set or streamedVoice_ is nonzero, never both.
 */
#include "engine/audio/MixerAudioDevice.h"

#include "engine/Log.h"
#include "engine/audio/ClipFiles.h"
#include "engine/audio/MixerOnDemand.h"
#include "engine/audio/PitchResampler.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace eng {

// What the mixer keeps with a clip: its decoded samples, pitched copies, its music stream.
struct MixerClip final : ClipPayload {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    // A null entry means that the copy could not be made; the next play at that pitch tries again.
    std::map<int, Mix_Chunk*> pitched;  // by PitchKey
    // Set after a failed decode, so the file is tried and logged once rather than on every play.
    bool chunkFailed = false;
    bool musicFailed = false;

    MixerClip() = default;
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;
    ~MixerClip() override {
        for (auto& [key, copy] : pitched) Mix_FreeChunk(copy);
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
};

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannelCount = 32;
constexpr int kMostChannels = 1024;
constexpr double kStreamLoopsLongerThan = 3.0;   // seconds: the music loops, not the effects

// Maps 0..1 to the mixer's 0..128, rounded: 0.5 gives 64. NaN and infinities become silence, since
// clamping would let a NaN through to the conversion.
int ToMixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

float ClampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

std::string MixerError() { return Mix_GetError(); }

Mix_Chunk* DecodeChunk(const std::filesystem::path& file) {
    return Mix_LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
}

}  // namespace

MixerAudioDevice::MixerAudioDevice(bool startOpening) {
    if (startOpening) StartOpening();
}

void MixerAudioDevice::StartOpening() {
    if (openingStarted_) return;
    openingStarted_ = true;
    opener_ = SDL_CreateThread(
        [](void* self) {
            auto& device = *static_cast<MixerAudioDevice*>(self);
            if (!device.OpenMixer()) device.openError_ = SDL_GetError();   // SDL's error text is per thread
            // Has to come last: the release store pairs with the acquire load in
            // OpenedWithoutWaiting, so whoever sees true also sees everything OpenMixer wrote.
            device.openerDone_.store(true, std::memory_order_release);
            return 0;
        },
        "audio open", this);
    // openerDone_ stays false on this path. That does no harm, because OpenedWithoutWaiting looks
    // at it only while opener_ is set.
    if (!opener_) {   // no thread to be had: open here
        if (!OpenMixer()) openError_ = SDL_GetError();
    }
}

void MixerAudioDevice::JoinOpener() {
    if (!opener_) return;
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
}

void MixerAudioDevice::FinishOpening() {
    if (fallbackTried_) return;
    StartOpening();
    JoinOpener();
    // Set before the outcome is looked at, so the fallback and its warnings happen at most once,
    // whatever comes of them.
    fallbackTried_ = true;
    if (open_) return;
    // The dummy driver is no help here, as playing through it would need the same library.
    if (mixerMissing_) {
        LogWarning("SDL2_mixer could not be loaded (" + MixerLibraryError() + "); continuing without sound");
        return;
    }
    // On the main thread: SDL's hints are not to be written while another thread reads them.
    LogWarning("No audio device could be opened (" + openError_ +
               "); continuing without sound on the dummy driver");
    // The override priority makes this win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer()) LogError("Even the dummy audio driver failed (" + std::string(SDL_GetError()) + "); no sound");
}

bool MixerAudioDevice::OpenedWithoutWaiting() {
    // Never blocks: it answers false until the worker has finished, after which the join returns
    // promptly. True means that opening is settled, not that it succeeded; open_ tells that.
    if (!openingStarted_ || (opener_ && !openerDone_.load(std::memory_order_acquire))) return false;
    FinishOpening();
    return true;
}

bool MixerAudioDevice::IsOpen() {
    FinishOpening();
    return open_;
}

MixerAudioDevice::~MixerAudioDevice() {
    JoinOpener();
    // A failed OpenMixer has already undone its own subsystem start, so there is nothing to close.
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::OpenMixer() {
    if (!LoadMixerLibrary()) {   // the first call of the mixer: it loads here, on the opening thread
        mixerMissing_ = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: SDL converts for us, so every chunk is 16-bit stereo.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&frequency_, &format_, &outputChannels_);
    Mix_AllocateChannels(kFirstChannelCount);
    // Indexed by channel number, so its size must stay equal to the number of channels allocated;
    // FreeChannel grows both together.
    channelVoice_.assign(kFirstChannelCount, 0);
    open_ = true;
    return true;
}

bool MixerAudioDevice::UsesDummyDriver() {
    FinishOpening();
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::strcmp(driver, "dummy") == 0;
}

double MixerAudioDevice::ChunkSeconds(const Mix_Chunk& chunk) const {
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * outputChannels_;
    if (bytesPerFrame <= 0 || frequency_ <= 0) return 0.0;
    return static_cast<double>(chunk.alen / static_cast<Uint32>(bytesPerFrame)) / frequency_;
}

// Only the length is read now; the samples are decoded when the clip first plays, so a scene
// keeps in memory only the sounds it has used.
AudioClip MixerAudioDevice::LoadClip(const std::filesystem::path& folder, const std::string& name) {
    return LoadClipInfo(folder, name);
}

AudioClip MixerAudioDevice::LoadMusic(const std::filesystem::path& folder, const std::string& name) {
    return LoadClipInfo(folder, name);
}

MixerClip& MixerAudioDevice::ClipCache(const AudioClip& clip) {
    // The cast gives null both for a clip without a payload and for one carrying another kind; in
    // either case a new cache is attached.
    if (auto* cache = dynamic_cast<MixerClip*>(clip.Payload())) return *cache;
    // A clip loaded elsewhere (e.g. by a headless device): decode it on first use.
    auto cache = std::make_shared<MixerClip>();
    // Taken before the move below, which leaves the local pointer empty.
    MixerClip& ref = *cache;
    clip.SetPayload(std::move(cache));
    return ref;
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip, float pitch) {
    MixerClip& cache = ClipCache(clip);
    if (!cache.chunk && !cache.chunkFailed) {
        cache.chunk = DecodeChunk(clip.Path());
        if (!cache.chunk) {
            cache.chunkFailed = true;
            LogWarning("Audio clip '" + clip.Path().string() + "' could not be decoded (" + MixerError() + ")");
        }
    }
    if (!cache.chunk) return nullptr;
    const int key = PitchKey(pitch);
    // Key 100 stands for normal pitch and needs no copy. PitchedCopy reads the samples as signed
    // 16-bit, so in any other format the clip plays unpitched.
    if (key == 100 || format_ != AUDIO_S16SYS) return cache.chunk;
    auto& copy = cache.pitched[key];
    if (!copy) copy = PitchedCopy(*cache.chunk, pitch);
    // If no copy could be made, the sound plays at its normal pitch rather than not at all.
    return copy ? copy : cache.chunk;
}

Mix_Chunk* MixerAudioDevice::PitchedCopy(const Mix_Chunk& original, float pitch) const {
    std::vector<std::int16_t> samples(original.alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), original.abuf, samples.size() * sizeof(std::int16_t));
    const std::vector<std::int16_t> resampled = ResampleForPitch(samples, outputChannels_, pitch);
    const std::size_t bytes = resampled.size() * sizeof(std::int16_t);
    if (bytes == 0) return nullptr;
    // Both blocks come from SDL's allocator because Mix_FreeChunk releases them with SDL's free.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!buffer || !chunk) {
        SDL_free(buffer);
        SDL_free(chunk);
        return nullptr;
    }
    std::memcpy(buffer, resampled.data(), bytes);
    chunk->allocated = 1;  // Mix_FreeChunk frees buffer and chunk
    chunk->abuf = buffer;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

double MixerAudioDevice::SampleSeconds(const AudioClip& clip, float pitch) {
    FinishOpening();
    if (!open_ || !clip.IsAudible()) return 0.0;
    const Mix_Chunk* chunk = ChunkFor(clip, pitch);
    return chunk ? ChunkSeconds(*chunk) : 0.0;
}

// Returns an idle channel, or a negative number when all are busy at the limit. Channels double on
// demand, 32, 64 and so on up to 1024, and are never given back.
int MixerAudioDevice::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0 || channelVoice_.size() >= static_cast<std::size_t>(kMostChannels)) return channel;
    const int grown = static_cast<int>(channelVoice_.size()) * 2;
    Mix_AllocateChannels(grown);
    channelVoice_.resize(static_cast<std::size_t>(grown), 0);
    return Mix_GroupAvailable(-1);
}

// False means "not streamed", and PlayVoice then goes on with a decoded chunk. Only a loop at
// normal pitch longer than 3 seconds qualifies: one of 3.0 stays an effect, one of 3.5 may stream.
bool MixerAudioDevice::StreamVoice(VoiceId id, const AudioClip& clip, const VoiceSettings& settings) {
    if (!settings.loop || PitchKey(settings.pitch) != 100 || clip.DurationSeconds() <= kStreamLoopsLongerThan) return false;
    if (musicActive_ || (streamedVoice_ != 0 && Mix_PlayingMusic() != 0)) return false;   // the stream is taken
    MixerClip& cache = ClipCache(clip);
    if (!cache.music && !cache.musicFailed) {
        cache.music = Mix_LoadMUS(clip.Path().string().c_str());
        cache.musicFailed = cache.music == nullptr;   // then it plays decoded, as a voice
    }
    if (!cache.music) return false;
    Mix_VolumeMusic(ToMixVolume(settings.volume));
    if (Mix_PlayMusic(cache.music, -1) != 0) return false;
    // Recorded only after the stream has started; on a failure above, the same id is still free to
    // go to a channel.
    streamedVoice_ = id;
    return true;
}

void MixerAudioDevice::StopStreamedVoice() {
    if (streamedVoice_ == 0) return;
    Mix_HaltMusic();
    streamedVoice_ = 0;
}

VoiceId MixerAudioDevice::PlayVoice(const AudioClip& clip, const VoiceSettings& settings) {
    // Counted up before anything can fail, so each call has its own id. An id that is never
    // recorded below reads as a voice that has ended.
    const VoiceId id = ++lastVoice_;
    FinishOpening();
    if (!open_ || !clip.IsAudible()) return id;
    if (StreamVoice(id, clip, settings)) return id;
    Mix_Chunk* chunk = ChunkFor(clip, settings.pitch);
    if (!chunk) return id;
    const int channel = FreeChannel();
    if (channel < 0) {
        LogWarning("Too many sounds at once; '" + clip.Name() + "' skipped");
        return id;
    }
    // A channel keeps the volume of its previous sound, so the new one is set before playing
    // starts.
    Mix_Volume(channel, ToMixVolume(settings.volume));
    if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0) {
        LogWarning("Audio clip '" + clip.Name() + "' could not be played (" + MixerError() + ")");
        return id;
    }
    // Overwriting the channel's entry is also what ends any earlier voice that still maps to this
    // channel.
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    voiceChannel_[id] = channel;
    return id;
}

void MixerAudioDevice::StopVoice(VoiceId voice) {
    FinishOpening();
    // A streamed voice has no entry in voiceChannel_, so it is handled first. The test for 0
    // matters because streamedVoice_ is 0 when nothing streams.
    if (voice != 0 && voice == streamedVoice_) {
        StopStreamedVoice();
        return;
    }
    // Guards both lines below: the entry exists, so at() cannot throw, and the channel still
    // belongs to this voice and not to a later one.
    if (!IsVoicePlaying(voice)) return;
    Mix_HaltChannel(voiceChannel_.at(voice));
    voiceChannel_.erase(voice);
}

void MixerAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    FinishOpening();
    if (voice != 0 && voice == streamedVoice_) {
        Mix_VolumeMusic(ToMixVolume(volume));
        return;
    }
    if (IsVoicePlaying(voice)) Mix_Volume(voiceChannel_.at(voice), ToMixVolume(volume));
}

bool MixerAudioDevice::IsVoicePlaying(VoiceId voice) const {
    if (voice != 0 && voice == streamedVoice_) return Mix_PlayingMusic() != 0;
    const auto found = voiceChannel_.find(voice);
    if (found == voiceChannel_.end()) return false;
    const int channel = found->second;
    // Channels are reused. If voice 5 ended on channel 3 and voice 9 started there,
    // channelVoice_[3] is 9, so voice 5 is over although the channel sounds. Before the mixer is
    // open no voice is recorded, and the function returns without calling it.
    return channelVoice_[static_cast<std::size_t>(channel)] == voice && Mix_Playing(channel) != 0;
}

void MixerAudioDevice::ForgetEndedVoices() {
    std::erase_if(voiceChannel_, [this](const auto& entry) { return !IsVoicePlaying(entry.first); });
}

void MixerAudioDevice::Update(std::int64_t nowMicroseconds) {
    // Time never runs backwards here. It is stored before the early return, so a fade started
    // right after opening begins at the current time.
    now_ = std::max(now_, nowMicroseconds);
    if (!OpenedWithoutWaiting()) return;
    ForgetEndedVoices();
    if (!musicActive_) return;
    if (musicFade_.FadedOut(now_)) {
        Mix_HaltMusic();
        musicActive_ = false;
        return;
    }
    ApplyMusicVolume();
}

void MixerAudioDevice::ApplyMusicVolume() {
    // The set volume and the fade multiply: 0.8 at a gain of 0.5 is 0.4, which is mixer volume 51.
    if (open_) Mix_VolumeMusic(ToMixVolume(musicVolume_ * musicFade_.Gain(now_)));
}

void MixerAudioDevice::PlayMusic(const AudioClip& clip, double fadeSeconds, bool loop) {
    FinishOpening();
    streamedVoice_ = 0;   // the music stream is taken over
    if (open_) Mix_HaltMusic();
    musicActive_ = false;
    musicFade_.FadeIn(now_, fadeSeconds);
    if (!open_ || !clip.IsAudible()) return;
    MixerClip& cache = ClipCache(clip);
    if (!cache.music && !cache.musicFailed) {
        cache.music = Mix_LoadMUS(clip.Path().string().c_str());
        if (!cache.music) {
            cache.musicFailed = true;
            LogWarning("Music '" + clip.Path().string() + "' could not be opened (" + MixerError() + ")");
        }
    }
    if (!cache.music) return;
    // Set before playback starts, so the first samples are heard at the fade's gain and not at the
    // volume left on the stream.
    ApplyMusicVolume();
    if (Mix_PlayMusic(cache.music, loop ? -1 : 0) != 0) {
        LogWarning("Music '" + clip.Name() + "' could not be played (" + MixerError() + ")");
        return;
    }
    musicActive_ = true;
}

void MixerAudioDevice::StopMusic(double fadeSeconds) {
    FinishOpening();
    if (!IsMusicPlaying()) return;
    musicFade_.FadeOut(now_, fadeSeconds);
    // Applies the fade at the present time, so a fade of 0 seconds halts the music within this
    // call and not a frame later.
    Update(now_);
}

void MixerAudioDevice::SetMusicVolume(float volume) {
    FinishOpening();
    musicVolume_ = ClampVolume(volume);
    // Without active music the value is only stored, and PlayMusic applies it later. A looping
    // effect that has borrowed the stream thus keeps its own volume.
    if (musicActive_) ApplyMusicVolume();
}

bool MixerAudioDevice::IsMusicPlaying() const {
    return musicActive_ && open_ && Mix_PlayingMusic() != 0 && !musicFade_.FadedOut(now_);
}

}  // namespace eng
