/*
 * Checks audio playback against a virtual clock: time passes through Update calls with a time in
 * microseconds, so ends and fades are tested to the microsecond without waiting. Most tests write
 * a small WAV file to a temporary folder, load it by name, play it through an AudioSource or
 * straight on the device, move the clock, and read back playing state, levels and the list of
 * recorded calls. The rest cover files that load as silence with one logged error, the length of
 * an Ogg stream built byte by byte, and a clip file that changes between loads.
 */
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFiles.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/TestWav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <cstring>
#include <string>
#include <iterator>
#include <fstream>
#include <vector>

namespace {

using eng::AudioCall;
using eng::AudioClip;
using eng::AudioSource;
using eng::RecordingAudioDevice;

constexpr std::int64_t kSecond = 1'000'000;

// gtest builds a new fixture for each test, so clock, records and folder never carry over from one
// test to the next.
class RecorderTest : public ::testing::Test {
protected:
    // The file gets the .wav ending but is loaded by its bare name, which is also the name the
    // records show. Calling it twice with one name overwrites the earlier file.
    AudioClip MakeClip(const std::string& name, std::uint32_t frames, std::uint32_t rate) {
        audio_test::WriteToneWav(folder_.Path() / (name + ".wav"), frames, rate);
        return device_.LoadClip(folder_.Path(), name);
    }

    // Declared before the device, so it is destroyed after it: the files outlive the device that
    // loaded them.
    audio_test::TempFolder folder_;
    RecordingAudioDevice device_;
};

struct EndCase {
    std::uint32_t frames;
    std::uint32_t rate;
    float pitch;
    // Microseconds from Play to the end: frames / rate / pitch. 22050 frames at 44100 Hz and pitch
    // 2 last 0.5 s / 2 = 250000.
    std::int64_t expectedLength;
};

TEST_F(RecorderTest, PlayingEndsExactlyAtTheClipLengthOnTheVirtualClock) {
    const EndCase cases[] = {
        {22050, 44100, 1.0f, kSecond / 2},
        {44100, 22050, 1.0f, 2 * kSecond},
        {22050, 44100, 2.0f, kSecond / 4},
        {11025, 11025, 0.5f, 2 * kSecond},
        {441, 44100, 1.0f, 10'000},
    };
    // Starting away from zero shows that the end is counted from the moment of Play, not from the
    // start of the clock.
    std::int64_t start = 3 * kSecond;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.rate << " Hz, pitch " << c.pitch);
        AudioSource source(device_);
        source.SetClip(MakeClip("tone" + std::to_string(c.frames) + "_" + std::to_string(c.rate), c.frames, c.rate));
        source.SetPitch(c.pitch);
        // The clock has to reach the start time before Play, because the sound begins at the
        // device's current time.
        device_.Update(start);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        // The end is exclusive: one microsecond before it the source still plays, at the exact
        // length it does not.
        device_.Update(start + c.expectedLength - 1);
        EXPECT_TRUE(source.IsPlaying());
        device_.Update(start + c.expectedLength);
        EXPECT_FALSE(source.IsPlaying());
        // The step is longer than the longest case (2 s), so the clock never runs backwards
        // between cases: 3 s + 2 s = 5 s, and the next start is 13 s.
        start += 10 * kSecond;
    }
}

TEST_F(RecorderTest, LoopingSourceKeepsPlayingUntilStopped) {
    AudioSource source(device_);
    source.SetClip(MakeClip("loop", 4410, 44100));  // 0.1 s
    source.SetLoop(true);
    source.SetVolume(0.25f);
    device_.Update(kSecond);
    source.Play();
    // 59 s after Play, which is 590 times the length of the clip.
    device_.Update(60 * kSecond);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    const auto& records = device_.Records();
    // Just the play and the stop are recorded. Loading, the settings made before Play and the
    // clock updates leave no entry, so the indexes below depend on this.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].call, AudioCall::PlayVoice);
    EXPECT_EQ(records[0].atMicroseconds, kSecond);
    EXPECT_EQ(records[0].clip, "loop");
    EXPECT_TRUE(records[0].loop);
    EXPECT_FLOAT_EQ(records[0].volume, 0.25f);
    EXPECT_EQ(records[1].call, AudioCall::StopVoice);
    EXPECT_EQ(records[1].atMicroseconds, 60 * kSecond);
    EXPECT_EQ(records[1].voice, records[0].voice);
}

TEST_F(RecorderTest, StopEndsASoundEarlyAndPlayRestartsIt) {
    AudioSource source(device_);
    source.SetClip(MakeClip("long", 44100, 44100));
    source.Play();
    device_.Update(kSecond / 4);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    device_.Update(kSecond / 2);
    source.Play();
    // The restart at 0.5 s must last until 1.5 s. Had the sound resumed with its remaining 0.75 s,
    // it would have ended at 1.25 s.
    device_.Update(kSecond / 2 + kSecond - 1);
    EXPECT_TRUE(source.IsPlaying()) << "a restart plays the whole clip again";
    device_.Update(kSecond / 2 + kSecond);
    EXPECT_FALSE(source.IsPlaying());
}

// Many voices of different lengths started at different times, some stopped or turned down
// out of order: each answers for itself, the ones around it notwithstanding.
TEST_F(RecorderTest, ManyVoicesEachKeepTheirOwnStateAndEnd) {
    const AudioClip shortClip = MakeClip("short", 4410, 44100);   // 0.1 s
    const AudioClip longClip = MakeClip("long", 44100, 44100);    // 1 s
    // The test's own model of a voice, kept next to the device's id so that both can be compared
    // at every step of the clock.
    struct Started {
        eng::VoiceId id;
        // First moment at which the voice no longer sounds, if nothing stops it earlier.
        std::int64_t endsAt;
        float volume;
        bool stopped = false;
    };
    std::vector<Started> voices;
    for (int i = 0; i < 12; ++i) {
        // Starts are 50 ms apart, from 0 to 550 ms. The product is taken before the division,
        // which keeps the values exact: i = 3 gives 150000.
        const std::int64_t now = i * kSecond / 20;
        device_.Update(now);
        // Voices 0, 3, 6 and 9 are long, so short ones keep ending between voices that go on.
        const bool isLong = i % 3 == 0;
        // Each voice has its own volume, from 0.05 to 0.6, so reading a neighbour's state by
        // mistake would show.
        const float volume = 0.05f * static_cast<float>(i + 1);
        voices.push_back({device_.PlayVoice(isLong ? longClip : shortClip, {.volume = volume}),
                          now + (isLong ? kSecond : kSecond / 10), volume});
        if (i == 5) {   // stop an older one and turn another down, leaving their neighbours alone
            // The clock stands at 250 ms here. Voices 0 and 3 are both long and still sounding, so
            // the stop and the new volume act on live voices.
            device_.StopVoice(voices[3].id);
            voices[3].stopped = true;
            device_.SetVoiceVolume(voices[0].id, 0.9f);
            voices[0].volume = 0.9f;
        }
    }
    device_.StopVoice(voices[11].id);
    voices[11].stopped = true;
    device_.SetVoiceVolume(voices[11].id, 0.7f);   // a stopped voice stays silent
    // Steps of 25 ms from 550 ms on land exactly on the ends, which are multiples of 50 ms, so the
    // exclusive end is checked too. The last end is that of voice 9, at 450 ms + 1 s = 1.45 s,
    // well before the loop stops at 2 s.
    for (std::int64_t now = 11 * kSecond / 20; now <= 2 * kSecond; now += kSecond / 40) {
        device_.Update(now);
        for (std::size_t i = 0; i < voices.size(); ++i) {
            const bool playing = !voices[i].stopped && now < voices[i].endsAt;
            EXPECT_EQ(device_.IsVoicePlaying(voices[i].id), playing) << "voice " << i << " at " << now;
            // A voice that ended or was stopped reads as volume 0, whatever was last set on it.
            EXPECT_FLOAT_EQ(device_.VoiceVolume(voices[i].id), playing ? voices[i].volume : 0.0f) << "voice " << i;
        }
    }
    EXPECT_FALSE(device_.IsVoicePlaying(voices.back().id + 1));   // never started
}

TEST_F(RecorderTest, OneShotsLayerOverThePlayAndFollowTheSourceVolume) {
    const AudioClip longClip = MakeClip("long", 44100, 44100);
    const AudioClip shortClip = MakeClip("short", 4410, 44100);
    AudioSource source(device_);
    source.SetClip(shortClip);
    // Played before the source's own clip so that it is the first record, which is where its voice
    // id is taken from below.
    source.PlayOneShot(longClip, 0.5f);
    source.Play();
    device_.Update(kSecond / 2);
    EXPECT_TRUE(source.IsPlaying()) << "the one-shot still sounds after the short clip ended";

    const eng::VoiceId oneShot = device_.Records()[0].voice;
    EXPECT_FLOAT_EQ(device_.VoiceVolume(oneShot), 0.5f);
    // The level of a one-shot is its own scale times the source volume, and a change reaches a
    // voice already sounding: 0.5 * 1 = 0.5 becomes 0.5 * 0.5 = 0.25.
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(device_.VoiceVolume(oneShot), 0.25f);
    device_.Update(kSecond);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(RecorderTest, MusicFadesOutToAStopThenTheNextPieceFadesIn) {
    const AudioClip menu = MakeClip("menu", 44100, 44100);
    const AudioClip battle = MakeClip("battle", 44100, 44100);
    // A fade of zero seconds puts the music at full level without a ramp.
    device_.PlayMusic(menu, 0.0, true);
    device_.Update(kSecond);
    EXPECT_TRUE(device_.IsMusicPlaying()) << "looping music outlives its length";
    EXPECT_FLOAT_EQ(device_.MusicLevel(), 1.0f);

    device_.StopMusic(0.3);
    // Halfway through the 0.3 s fade the level is half. The music counts as playing until the fade
    // is over, at exactly 300000 microseconds after the stop.
    device_.Update(kSecond + 150'000);
    EXPECT_TRUE(device_.IsMusicPlaying());
    EXPECT_NEAR(device_.MusicLevel(), 0.5f, 1e-5);
    device_.Update(kSecond + 300'000 - 1);
    EXPECT_TRUE(device_.IsMusicPlaying());
    device_.Update(kSecond + 300'000);
    EXPECT_FALSE(device_.IsMusicPlaying());
    EXPECT_FLOAT_EQ(device_.MusicLevel(), 0.0f);

    device_.Update(2 * kSecond);
    device_.SetMusicVolume(0.8f);
    device_.PlayMusic(battle, 0.5, true);
    EXPECT_TRUE(device_.IsMusicPlaying());
    EXPECT_FLOAT_EQ(device_.MusicLevel(), 0.0f);
    // The fade rises toward the music volume, not toward 1: halfway through 0.5 s it is 0.5 * 0.8
    // = 0.4.
    device_.Update(2 * kSecond + 250'000);
    EXPECT_NEAR(device_.MusicLevel(), 0.4f, 1e-5);
    device_.Update(2 * kSecond + 500'000);
    EXPECT_FLOAT_EQ(device_.MusicLevel(), 0.8f);
    EXPECT_EQ(device_.MusicClip(), battle);

    const auto& records = device_.Records();
    // The four entries are play, stop, volume change and play, so the second piece is at index 3.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].call, AudioCall::StopMusic);
    // The stop is recorded at the time of the call, not at 1.3 s when the fade has run out.
    EXPECT_EQ(records[1].atMicroseconds, kSecond);
    EXPECT_DOUBLE_EQ(records[1].fadeSeconds, 0.3);
    EXPECT_EQ(records[3].call, AudioCall::PlayMusic);
    EXPECT_EQ(records[3].clip, "battle");
    EXPECT_EQ(records[3].atMicroseconds, 2 * kSecond);
}

TEST_F(RecorderTest, FadeOutStartsFromTheLevelOfAFadeInStillRising) {
    device_.PlayMusic(MakeClip("menu", 44100, 44100), 1.0, true);
    device_.Update(kSecond / 2);
    // The 1 s fade-in has reached 0.5 here. Fading that to zero over 0.5 s gives 0.25 at the
    // halfway point; a fade from full level would give 0.5.
    device_.StopMusic(0.5);
    device_.Update(kSecond / 2 + 250'000);
    EXPECT_NEAR(device_.MusicLevel(), 0.25f, 1e-5);
}

TEST_F(RecorderTest, MusicThatDoesNotLoopEndsAtItsLength) {
    device_.PlayMusic(MakeClip("jingle", 22050, 44100), 0.0, false);
    device_.Update(kSecond / 2 - 1);
    EXPECT_TRUE(device_.IsMusicPlaying());
    device_.Update(kSecond / 2);
    EXPECT_FALSE(device_.IsMusicPlaying());
}

TEST_F(RecorderTest, MissingClipIsSilentWithOneLogLine) {
    // The capture has to exist before the load, since the error is logged during LoadClip.
    eng::LogCapture log;
    const AudioClip clip = device_.LoadClip(folder_.Path(), "no_such_sound");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count("no_such_sound"), 1);
    // A failed load still gives a clip that is set and keeps its name, so callers can play it and
    // the records show what was asked for.
    EXPECT_TRUE(clip.IsSet());
    EXPECT_FALSE(clip.IsAudible());
    EXPECT_EQ(clip.DurationSeconds(), 0.0);

    AudioSource source(device_);
    source.SetClip(clip);
    source.SetLoop(true);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "a silent clip ends at once, even looping";
    device_.PlayMusic(clip, 0.3, true);
    EXPECT_FALSE(device_.IsMusicPlaying());
    // Playing a silent clip is recorded like any other play, though no sound follows.
    EXPECT_EQ(device_.Records().front().clip, "no_such_sound");
    EXPECT_EQ(log.ErrorCount(), 1) << "playing it logs nothing more";
}

TEST_F(RecorderTest, ClipNameMayOmitItsExtension) {
    MakeClip("click", 4410, 44100);
    EXPECT_DOUBLE_EQ(device_.LoadClip(folder_.Path(), "click.wav").DurationSeconds(), 0.1);
    EXPECT_DOUBLE_EQ(device_.LoadClip(folder_.Path(), "click").DurationSeconds(), 0.1);
}

TEST_F(RecorderTest, BrokenFileIsSilentWithOneLogLine) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load.
    std::ofstream(folder_.Path() / "broken.wav") << "RIFF not really a wave";
    eng::LogCapture log;
    EXPECT_FALSE(device_.LoadClip(folder_.Path(), "broken").IsAudible());
    EXPECT_EQ(log.ErrorCount(), 1);
}

// A chunk that claims gigabytes the file does not hold is refused before any decoding.
TEST_F(RecorderTest, WaveChunkClaimingMoreThanTheFileIsSilentWithOneLogLine) {
    audio_test::WriteToneWav(folder_.Path() / "forged.wav", 100, 44100);
    std::string bytes;
    {
        // The inner scope closes the reader before the same file is truncated and rewritten below.
        std::ifstream in(folder_.Path() / "forged.wav", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    // The chunk size follows the four letters of the chunk id, lowest byte first, so these bytes
    // read as 0xFFB50DC8 = 4290055624, the number expected in the log. The file really holds 100
    // frames of 2 bytes, 200 in all. Four bytes replace four, so the rest of the file keeps its
    // place.
    bytes.replace(data + 4, 4, "\xC8\x0D\xB5\xFF");
    std::ofstream(folder_.Path() / "forged.wav", std::ios::binary | std::ios::trunc) << bytes;
    eng::LogCapture log;
    EXPECT_FALSE(device_.LoadClip(folder_.Path(), "forged").IsAudible());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count("has a chunk that claims 4290055624 bytes"), 1);
}

TEST_F(RecorderTest, WaveWithoutAWholeFrameIsSilentWithOneLogLine) {
    // Zero frames give a well-formed header with an empty data chunk, a different failure from a
    // broken file, hence the check of the message text.
    audio_test::WriteToneWav(folder_.Path() / "empty.wav", 0, 44100);
    eng::LogCapture log;
    EXPECT_FALSE(device_.LoadClip(folder_.Path(), "empty").IsAudible());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count("holds no sound"), 1);
}

// Builds an Ogg page: header, a one-entry segment table, then the payload.
void AppendOggPage(std::vector<std::uint8_t>& out, std::uint64_t granule, const std::vector<std::uint8_t>& payload) {
    const std::uint8_t header[] = {'O', 'g', 'g', 'S', 0, 0};
    out.insert(out.end(), std::begin(header), std::end(header));
    // The granule position is written lowest byte first: 48000 = 0xBB80 becomes 0x80, 0xBB and six
    // zeros.
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
    out.insert(out.end(), 12, 0);  // serial, sequence, checksum
    out.push_back(1);
    out.push_back(static_cast<std::uint8_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

TEST(OggVorbisLength, IsTheLastGranuleOverTheSampleRate) {
    // Start of a Vorbis identification packet: type 1, the signature, a four-byte version and two
    // channels. The sample rate follows, lowest byte first.
    std::vector<std::uint8_t> identification = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    for (int i = 0; i < 4; ++i) identification.push_back(static_cast<std::uint8_t>(48000u >> (8 * i)));
    std::vector<std::uint8_t> stream;
    AppendOggPage(stream, 0, identification);
    AppendOggPage(stream, 48000, std::vector<std::uint8_t>(40, 7));
    // Granules are running positions, so the last one alone gives the length: 72000 / 48000 = 1.5
    // s. Adding up the pages would give 2.5 s.
    AppendOggPage(stream, 72000, std::vector<std::uint8_t>(40, 9));
    const auto seconds = eng::OggVorbisSeconds(stream);
    ASSERT_TRUE(seconds.has_value());
    EXPECT_DOUBLE_EQ(*seconds, 1.5);

    // A last page that claims days of sound is broken.
    std::vector<std::uint8_t> forged;
    AppendOggPage(forged, 0, identification);
    AppendOggPage(forged, 0x7FFFFFFFFFFFull, std::vector<std::uint8_t>(40, 9));
    EXPECT_FALSE(eng::OggVorbisSeconds(forged).has_value());

    // Twenty bytes end inside the 27-byte fixed part of the first page header.
    stream.resize(20);
    EXPECT_FALSE(eng::OggVorbisSeconds(stream).has_value()) << "a cut-off stream has no length";
}

}  // namespace

namespace {

// A clip file rewritten between loads (longer, or the same size with another rate and a new
// time of change) is measured again; another folder's file of that name is its own.
TEST(ClipLengthTest, ARewrittenFileIsMeasuredAgain) {
    audio_test::TempFolder folder, other;
    const auto file = folder.Path() / "beep.wav";
    const auto length = [](const std::filesystem::path& at) {
        // A new device for every measurement, so the result cannot come from anything one device
        // object remembers.
        return RecordingAudioDevice().LoadClip(at, "beep").DurationSeconds();
    };
    audio_test::WriteToneWav(file, 22050, 44100);
    EXPECT_DOUBLE_EQ(length(folder.Path()), 0.5);
    EXPECT_DOUBLE_EQ(length(folder.Path()), 0.5);
    audio_test::WriteToneWav(file, 44100, 44100);
    EXPECT_DOUBLE_EQ(length(folder.Path()), 1.0);
    const auto before = std::filesystem::last_write_time(file);
    audio_test::WriteToneWav(file, 44100, 22050);   // same size, half the rate
    // Both versions hold 44100 frames and so have the same size; the time of change is what tells
    // them apart. It is set after the write, which would otherwise replace it, and 5 s ahead so
    // that a coarse file clock cannot hide the change.
    std::filesystem::last_write_time(file, before + std::chrono::seconds(5));
    EXPECT_DOUBLE_EQ(length(folder.Path()), 2.0);
    audio_test::WriteToneWav(other.Path() / "beep.wav", 11025, 44100);
    EXPECT_DOUBLE_EQ(length(other.Path()), 0.25);
    // Measuring the other folder's file of the same name must not have replaced the length of this
    // one.
    EXPECT_DOUBLE_EQ(length(folder.Path()), 2.0);
}

}  // namespace
