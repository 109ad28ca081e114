/*
 * Exercises the SDL2_mixer sound device without sound hardware by steering SDL to its dummy driver
 * through an environment variable. The fixture writes generated tones to a temporary folder, loads
 * them back as clips and plays them as voices or as music. Time reaches the device only through
 * the clock values passed to Update, so fades can be checked to the microsecond. Cases that need
 * another driver, a deferred opening or a missing library build their own device, and they set the
 * environment first because opening reads it. The pitch resampler is checked directly on small
 * sample arrays.
 */
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/MixerOnDemand.h"
#include "engine/audio/PitchResampler.h"
#include "engine/audio/TestWav.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using eng::AudioClip;
using eng::MixerAudioDevice;

// One second in the unit Update takes, microseconds: a 0.3 s fade spans 300'000 of them.
constexpr std::int64_t kSecond = 1'000'000;
// Tolerance for lengths measured on samples converted to 44100 Hz, where rounding can shift the
// end by a frame, about 23 microseconds.
constexpr double kOneOutputFrame = 1.0 / 44100.0;

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // Copied before setenv runs, since the pointer getenv returns may not survive a change to
        // the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        // An empty optional means the variable did not exist, which differs from existing with an
        // empty value, so it is removed again rather than set.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly while another object still relies
    // on its value.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Held as a bare pointer, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Member order matters: the driver variable is set before the device is constructed, and on
// teardown the device goes first, then the folder with its files, and the variable is restored
// last.
class MixerTest : public ::testing::Test {
protected:
    // The length in seconds is frames / rate, so 3 * 22050 frames at 22050 Hz give 3 s. The file
    // gets the .wav ending, but the clip is loaded by its bare name.
    AudioClip MakeClip(const std::string& name, std::uint32_t frames, std::uint32_t rate, std::uint16_t channels = 1) {
        audio_test::WriteToneWav(folder_.Path() / (name + ".wav"), frames, rate, channels);
        return device_.LoadClip(folder_.Path(), name);
    }

    ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
    audio_test::TempFolder folder_;
    MixerAudioDevice device_;
};

TEST_F(MixerTest, OpensOnTheDummyDriverAndPlaysAGeneratedWave) {
    ASSERT_TRUE(device_.IsOpen());
    EXPECT_TRUE(device_.UsesDummyDriver());
    const AudioClip clip = MakeClip("tone", 3 * 22050, 22050);
    EXPECT_NEAR(clip.DurationSeconds(), 3.0, 2 * kOneOutputFrame) << "length of the decoded (converted) samples";

    eng::AudioSource source(device_);
    source.SetClip(clip);
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.SetVolume(0.2f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(MixerTest, ManySimultaneousSoundsAllGetAChannel) {
    const AudioClip clip = MakeClip("tone", 5 * 22050, 22050);
    std::vector<eng::VoiceId> voices;
    // SDL2_mixer starts with 8 channels, so 80 voices need more to be allocated. Looping keeps the
    // early ones from running out before they are checked.
    for (int i = 0; i < 80; ++i) voices.push_back(device_.PlayVoice(clip, {.volume = 0.1f, .pitch = 1.0f, .loop = true}));
    // Checked only after all have started, so a late voice that took an early one's channel would
    // show up.
    for (eng::VoiceId voice : voices) EXPECT_TRUE(device_.IsVoicePlaying(voice));
    for (eng::VoiceId voice : voices) device_.StopVoice(voice);
    for (eng::VoiceId voice : voices) EXPECT_FALSE(device_.IsVoicePlaying(voice));
}

// The length ratio is 1 / pitch: at pitch 1.25 the sound lasts 0.8 times as long.
struct PitchCase {
    float pitch;
    double lengthRatio;
};

TEST_F(MixerTest, PitchedSoundIsAResampledCopyOfMatchingLength) {
    const AudioClip clip = MakeClip("tone", 44100, 44100, 2);
    const double base = device_.SampleSeconds(clip, 1.0f);
    ASSERT_NEAR(base, 1.0, kOneOutputFrame);
    for (const PitchCase c : {PitchCase{2.0f, 0.5}, PitchCase{0.5f, 2.0}, PitchCase{1.25f, 0.8}}) {
        SCOPED_TRACE(c.pitch);
        EXPECT_NEAR(device_.SampleSeconds(clip, c.pitch), base * c.lengthRatio, kOneOutputFrame);
        const eng::VoiceId voice = device_.PlayVoice(clip, {.volume = 0.1f, .pitch = c.pitch, .loop = false});
        EXPECT_TRUE(device_.IsVoicePlaying(voice));
        device_.StopVoice(voice);
    }
}

TEST_F(MixerTest, MusicFadesOutOnTheEngineClock) {
    const AudioClip music = MakeClip("music", 5 * 22050, 22050);
    device_.Update(kSecond);
    device_.PlayMusic(music, 0.5, true);
    EXPECT_TRUE(device_.IsMusicPlaying());
    device_.Update(2 * kSecond);
    device_.StopMusic(0.3);
    // The fade counts from the last Update, at 2 s, so it ends at 2'300'000. One microsecond
    // earlier the music must still count as playing.
    device_.Update(2 * kSecond + 299'999);
    EXPECT_TRUE(device_.IsMusicPlaying());
    device_.Update(2 * kSecond + 300'000);
    EXPECT_FALSE(device_.IsMusicPlaying());
}

TEST_F(MixerTest, LongLoopsPlayStopAndTakeVolumeWhetherStreamedOrDecoded) {
    const AudioClip first = MakeClip("long_a", 10 * 22050, 22050);
    const AudioClip second = MakeClip("long_b", 10 * 22050, 22050);
    const eng::VoiceId a = device_.PlayVoice(first, {.volume = 0.5f, .pitch = 1.0f, .loop = true});
    const eng::VoiceId b = device_.PlayVoice(second, {.volume = 0.5f, .pitch = 1.0f, .loop = true});   // stream taken
    EXPECT_TRUE(device_.IsVoicePlaying(a));
    EXPECT_TRUE(device_.IsVoicePlaying(b));
    EXPECT_FALSE(device_.IsMusicPlaying()) << "voices are not the device's music";
    device_.SetVoiceVolume(a, 0.1f);
    device_.Update(kSecond);
    device_.StopVoice(a);
    EXPECT_FALSE(device_.IsVoicePlaying(a));
    EXPECT_TRUE(device_.IsVoicePlaying(b));
    // The device's own music takes the stream back; a new long loop then plays decoded.
    device_.PlayMusic(first, 0.0, true);
    EXPECT_TRUE(device_.IsMusicPlaying());
    // Uses the same clip as the running music, so the two must not disturb each other.
    const eng::VoiceId c = device_.PlayVoice(first, {.volume = 0.5f, .pitch = 1.0f, .loop = true});
    EXPECT_TRUE(device_.IsVoicePlaying(c));
    EXPECT_TRUE(device_.IsMusicPlaying());
    device_.StopVoice(b);
    device_.StopVoice(c);
    EXPECT_FALSE(device_.IsVoicePlaying(c));
}

TEST_F(MixerTest, MissingClipIsSilentWithOneLogLine) {
    eng::LogCapture log;
    const AudioClip clip = device_.LoadClip(folder_.Path(), "no_such_sound");
    const AudioClip music = device_.LoadMusic(folder_.Path(), "no_such_music");
    // One error for each failed load. The count is taken again at the end to show that playing the
    // empty clips logs nothing more.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(log.Count("no_such_sound"), 1);
    EXPECT_EQ(clip.DurationSeconds(), 0.0);
    EXPECT_FALSE(device_.IsVoicePlaying(device_.PlayVoice(clip, {})));
    device_.PlayMusic(music, 0.0, true);
    EXPECT_FALSE(device_.IsMusicPlaying());
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(MixerFallback, UnknownDriverFallsBackToDummyWithOneWarning) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no_such_driver");
    // Capturing starts before the device is constructed, because the fallback is reported while it
    // opens.
    eng::LogCapture log;
    MixerAudioDevice device;
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.UsesDummyDriver());
    EXPECT_EQ(log.ErrorCount(), 1);
}

// The window opens sound only after its first frame; per-frame updates do not open it early,
// and a sound asked for before then opens the device on the spot and plays.
TEST(MixerOpening, DeferredDeviceOpensWhenStartedOrWhenFirstNeeded) {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    audio_test::TempFolder folder;
    audio_test::WriteToneWav(folder.Path() / "tone.wav", 22050, 22050);
    {
        MixerAudioDevice device(false);
        device.Update(kSecond);   // nothing started: no waiting, nothing opened
        device.StartOpening();
        EXPECT_TRUE(device.IsOpen());
    }
    {
        MixerAudioDevice device(false);
        // StartOpening is not called in this block, so loading or playing has to open the device.
        const AudioClip clip = device.LoadClip(folder.Path(), "tone");
        const eng::VoiceId voice = device.PlayVoice(clip, {.volume = 1.0f, .pitch = 1.0f, .loop = true});
        EXPECT_TRUE(device.IsVoicePlaying(voice));
        EXPECT_TRUE(device.IsOpen());
    }
}

// SDL2_mixer is loaded once per process, so the missing library is tried in a fresh child.
TEST(MixerLibrary, WithoutSdl2MixerTheDeviceIsSilentWithOneWarning) {
    // The threadsafe style runs the test binary anew for the child; a plain fork would inherit a
    // library that earlier tests had already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            eng::UseMixerLibraryForTests("libSDL2_mixer-no-such-build.so.0");
            ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
            audio_test::TempFolder folder;
            audio_test::WriteToneWav(folder.Path() / "tone.wav", 22050, 22050);
            eng::LogCapture log;
            bool silent = false;
            {
                MixerAudioDevice device;
                const AudioClip clip = device.LoadClip(folder.Path(), "tone");
                const eng::VoiceId voice = device.PlayVoice(clip, {.volume = 1.0f, .pitch = 1.0f, .loop = true});
                device.PlayMusic(clip, 0.0, true);
                device.Update(kSecond);
                silent = !device.IsOpen() && !device.IsVoicePlaying(voice) && !device.IsMusicPlaying() &&
                         !device.UsesDummyDriver();
            }
            const bool oneWarning = log.Lines().size() == 1 && log.Count("SDL2_mixer could not be loaded") == 1;
            std::_Exit(silent && oneWarning ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PitchResampler, HalvesTheLengthAtPitchTwoAndInterpolatesBetweenFrames) {
    // Interleaved left and right samples: four frames, with the right channel mirroring the left
    // so that mixed-up channels show.
    const std::vector<std::int16_t> stereoRamp = {0, 0, 100, -100, 200, -200, 300, -300};
    EXPECT_EQ(eng::ResampleForPitch(stereoRamp, 2, 2.0f), (std::vector<std::int16_t>{0, 0, 200, -200}));
    // Reads at frame positions 0, 0.5, 1 and so on up to 3.5. Position 0.5 lies midway between 0
    // and 100 and gives 50; 3.5 has no following frame, so the last one, 300, is repeated.
    EXPECT_EQ(eng::ResampleForPitch(stereoRamp, 2, 0.5f),
              (std::vector<std::int16_t>{0, 0, 50, -50, 100, -100, 150, -150, 200, -200, 250, -250, 300, -300,
                                         300, -300}));
    EXPECT_TRUE(eng::ResampleForPitch({}, 2, 2.0f).empty());
}

}  // namespace
