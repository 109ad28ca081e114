// The sound service's music fades and its two switches.
#include "ShellFixture.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

class AudioManagerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        runner = std::make_unique<eng::HeadlessRunner>(1280, 720, 60, 5);
        runner->BuildScene([this] { sound = eng::GameObject::Create("Audio")->AddComponent<AudioManager>(); });
        runner->Step();
        musicA = AudioManager::LoadClip("menu_music");
        musicB = AudioManager::LoadClip("match_music");
    }
    float MusicVolume() const { return sound->musicSource_->Volume(); }
    bool Playing(const eng::AudioClip& clip) const {
        return sound->IsMusicPlaying() && sound->musicSource_->Clip() == clip;
    }

    AudioManager* sound = nullptr;
    eng::AudioClip musicA, musicB;
};

TEST_F(AudioManagerTest, ChangingMusicFadesTheOldOutThenStartsTheNew) {
    sound->PlayMusic(musicA, 1.0f);
    runner->Step();
    sound->PlayMusic(musicB, 0.8f);
    runner->Step(9);
    EXPECT_TRUE(Playing(musicA));
    EXPECT_NEAR(MusicVolume(), 0.5f, 0.06f);
    runner->Step(10);
    EXPECT_TRUE(Playing(musicB));
    EXPECT_FLOAT_EQ(MusicVolume(), 0.8f);
    EXPECT_FALSE(sound->changingMusic_);
}

TEST_F(AudioManagerTest, SoundOffKeepsMusicSilentAndOnRestoresItsVolume) {
    sound->SetVolume(false);
    sound->PlayMusic(musicA, 0.7f);
    runner->Step();
    EXPECT_EQ(MusicVolume(), 0.0f);
    sound->PlayMusic(musicB, 0.6f);
    runner->StepSeconds(0.4f);
    EXPECT_TRUE(Playing(musicB));
    EXPECT_EQ(MusicVolume(), 0.0f);
    sound->SetVolume(true);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.6f);
    EXPECT_EQ(eng::Prefs().GetInt("PP_audioOnOff", -1), 1);
}

TEST_F(AudioManagerTest, EffectsFollowTheSoundSwitchAndEndedOnesAreRemoved) {
    const eng::AudioClip click = AudioManager::LoadClip("click");
    auto first = sound->PlaySound(click, 1.0f, true);
    sound->SetVolume(false);
    EXPECT_EQ(first->Volume(), 0.0f);
    auto second = sound->PlayClick(1.0f);
    EXPECT_EQ(second->Volume(), 0.0f);
    EXPECT_EQ(sound->fxSources_.size(), 2u);
    runner->StepSeconds(static_cast<float>(click.DurationSeconds()) + 0.1f);
    EXPECT_TRUE(sound->fxSources_.empty());
    EXPECT_EQ(sound->fxSources_SceneDependant.size(), 0u);
    EXPECT_EQ(sound->fxSources_BajarVolumen.size(), 0u);
}

// Effects are looked at only when a voice may have ended; each kind of ending still removes its
// effect on the frame it ends, as a look on every frame would.
TEST_F(AudioManagerTest, EveryWayAnEffectEndsRemovesItOnThatFrame) {
    const eng::AudioClip click = AudioManager::LoadClip("capital_confirm");
    ASSERT_GT(click.DurationSeconds(), 0.5);
    auto stays = [this](const AudioManager::Source& s) {
        return std::count(sound->fxSources_.begin(), sound->fxSources_.end(), s) == 1;
    };
    auto ends = sound->PlaySound(click, 1.0f, false);
    auto stopped = sound->PlaySound(click, 1.0f, false);
    auto silent = sound->PlaySound(eng::AudioClip(), 1.0f, false);
    runner->Step(2);
    EXPECT_FALSE(stays(silent));
    EXPECT_TRUE(stays(ends) && stays(stopped));
    stopped->Stop();   // by its holder
    runner->Step();
    EXPECT_FALSE(stays(stopped));
    EXPECT_TRUE(stays(ends));
    // The holder plays it again just before it ends: it goes on for another whole clip.
    runner->StepSeconds(static_cast<float>(click.DurationSeconds()) - 0.1f);
    ASSERT_TRUE(stays(ends));
    ends->Play();
    runner->StepSeconds(0.2f);
    EXPECT_TRUE(stays(ends));
    int frames = 0;
    while (stays(ends) && frames < 600) {
        ASSERT_TRUE(ends->IsPlaying());   // never kept one frame past its end
        runner->Step();
        ++frames;
    }
    EXPECT_FALSE(stays(ends));
    EXPECT_FALSE(ends->IsPlaying());
    EXPECT_NEAR(frames / 60.0, click.DurationSeconds() - 0.2, 0.05);
}

TEST_F(AudioManagerTest, MusicSwitchOffFadesToAStopAndOnStartsNothingByItself) {
    sound->PlayMusic(musicA, 1.0f);
    runner->Step();
    sound->SetMusicaOn(false);
    EXPECT_EQ(eng::Prefs().GetInt("musica", -1), 0);
    runner->StepSeconds(0.35f);
    EXPECT_FALSE(sound->IsMusicPlaying());
    sound->SetMusicaOn(true);
    runner->StepSeconds(0.5f);
    EXPECT_FALSE(sound->IsMusicPlaying());
    sound->PlayMusic(musicA, 1.0f);
    EXPECT_TRUE(Playing(musicA));
}

// Music switched off and on again within the fade: the same clip is asked for while it
// fades to a stop. It keeps playing at its volume instead of falling silent.
TEST_F(AudioManagerTest, MusicOffAndOnWithinTheFadeKeepsTheMusicPlaying) {
    sound->PlayMusic(musicA, 1.0f);
    runner->Step();
    sound->SetMusicaOn(false);
    runner->Step(6);   // 0.1 s into the fade
    sound->SetMusicaOn(true);
    sound->PlayMusic(musicA, 1.0f);
    runner->StepSeconds(0.5f);
    EXPECT_TRUE(Playing(musicA));
    EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);
}

TEST_F(AudioManagerTest, StopWithFadeThenTheSameClipKeepsPlaying) {
    sound->PlayMusic(musicA, 1.0f);
    runner->Step();
    sound->StopMusic(true);
    runner->Step(3);
    sound->PlayMusic(musicA, 1.0f);
    runner->StepSeconds(0.5f);
    EXPECT_TRUE(Playing(musicA));
}

TEST_F(AudioManagerTest, SwitchesAreReadFromThePlainStore) {
    eng::Prefs().SetInt("musica", 0);
    eng::Prefs().SetInt("PP_audioOnOff", 0);
    runner = std::make_unique<eng::HeadlessRunner>(1280, 720, 60, 5);
    runner->BuildScene([this] { sound = eng::GameObject::Create("Audio")->AddComponent<AudioManager>(); });
    runner->Step();
    EXPECT_FALSE(sound->GetMusicON());
    EXPECT_FALSE(sound->GetVolume());
    sound->PlayMusic(musicA, 1.0f);
    EXPECT_FALSE(sound->IsMusicPlaying());
}

}  // namespace

namespace {

// Every name asked for again gets the very clip loaded the first time, among many names and on
// the device that loaded it; another device loads its own.
TEST_F(AudioManagerTest, ClipsAreLoadedOncePerNameAndDevice) {
    const std::vector<std::string> names = {"fight_1", "fight_2", "fight_3", "click", "land_select", "no_such_clip"};
    std::vector<eng::AudioClip> first;
    for (const std::string& name : names) first.push_back(AudioManager::LoadClip(name));
    for (std::size_t round = 0; round < 2; ++round)
        for (std::size_t i = names.size(); i-- > 0;) {
            const eng::AudioClip again = AudioManager::LoadClip(names[i]);
            EXPECT_TRUE(again == first[i]) << names[i];
            EXPECT_EQ(again.Name(), first[i].Name());
            for (std::size_t j = 0; j < names.size(); ++j) {
                if (j == i) continue;
                EXPECT_FALSE(again == first[j]) << names[i] << " / " << names[j];
            }
        }
    EXPECT_FALSE(first.back().IsAudible());   // a missing file is a silent clip, remembered too
    eng::RecordingAudioDevice other;
    AudioManager::SetDevice(&other);
    const eng::AudioClip onOther = AudioManager::LoadClip("fight_2");
    EXPECT_FALSE(onOther == first[1]);
    EXPECT_TRUE(AudioManager::LoadClip("fight_2") == onOther);
    AudioManager::SetDevice(nullptr);
    EXPECT_FALSE(AudioManager::LoadClip("fight_2") == onOther);
}

// A device made where a destroyed one stood (the same address) is still another device: it
// loads its own clips instead of being handed the old device's.
TEST_F(AudioManagerTest, ADeviceMadeAtTheAddressOfADestroyedOneLoadsItsOwnClips) {
    alignas(eng::RecordingAudioDevice) std::byte storage[sizeof(eng::RecordingAudioDevice)];
    auto* first = new (storage) eng::RecordingAudioDevice();
    AudioManager::SetDevice(first);
    const eng::AudioClip onFirst = AudioManager::LoadClip("fight_2");
    EXPECT_TRUE(AudioManager::LoadClip("fight_2") == onFirst);
    first->~RecordingAudioDevice();
    auto* second = new (storage) eng::RecordingAudioDevice();
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    EXPECT_FALSE(AudioManager::LoadClip("fight_2") == onFirst);
    AudioManager::SetDevice(nullptr);
    second->~RecordingAudioDevice();
}

}  // namespace
