// The scene change behind the curtain, on the virtual clock (60 Hz: frame n ends at n/60 s).
#include "ShellFixture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

using SceneChangeTest = ShellFixture;

// Times the curtain, the scene switch and the fading of effects by stepping the virtual clock and
// reading back what the audio device recorded. PlayTimes picks the start times of one clip out of
// those records, in microseconds, so a test can compare them with the clock value taken just
// before CambiarEscena. Scenes a test loads are registered first, and the one case that leaves its
// scene unregistered expects the error path.
std::vector<std::int64_t> PlayTimes(const eng::RecordingAudioDevice& audio, const std::string& clip) {
    std::vector<std::int64_t> times;
    for (const auto& r : audio.Records())
        if (r.call == eng::AudioCall::PlayVoice && r.clip == clip) times.push_back(r.atMicroseconds);
    return times;
}

TEST_F(SceneChangeTest, ClosesTwiceAHundredMsApartAndActivatesAtSixHundredMs) {
    Launch();
    eng::SceneManager::Register("Target", [] { eng::GameObject::Create("TargetRoot"); });
    GameManager* manager = GameManager::Instance.Get();
    audio.ClearRecords();
    const std::int64_t start = eng::Engine::Get().clock().realTime();

    manager->CambiarEscena("Target");
    EXPECT_TRUE(manager->goTransicion->activeSelf());
    const std::int64_t lastFrameBefore = start + 599'999;
    // Steps only while the next frame would still end before 600 ms. 16,667 is one frame rounded
    // up, so the loop stops after frame 35, at about 583,333 us, and the frame after it must
    // activate the scene.
    while (eng::Engine::Get().clock().realTime() + 16'667 <= lastFrameBefore) {
        runner->Step();
        ASSERT_NE(eng::SceneManager::activeSceneName(), "Target")
            << "activated at " << eng::Engine::Get().clock().realTime() - start << " us";
    }
    runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "Target"; }, 10);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Target");
    EXPECT_EQ(eng::Engine::Get().clock().realTime() - start, 600'000);

    const std::vector<std::int64_t> closes = PlayTimes(audio, "curtain_close");
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0] - start, 0);
    // 100 ms is six frames at 60 Hz.
    EXPECT_EQ(closes[1] - start, 100'000);
    // Nothing in the target scene opens the curtain: it stays closed.
    runner->StepSeconds(1.0f);
    EXPECT_TRUE(manager->goTransicion->activeSelf());
}

TEST_F(SceneChangeTest, UnknownSceneLogsKeepsTheSceneAndOpensTheCurtainAgain) {
    Launch();
    GameManager* manager = GameManager::Instance.Get();
    const std::string before = eng::SceneManager::activeSceneName();
    eng::LogCapture log;
    // No scene of this name is registered here, so the change must fail.
    manager->CambiarEscena("PruebaMapa 1");
    runner->StepSeconds(0.2f);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), before);
    // By 0.8 s after the request the curtain has to have opened and been switched off.
    runner->StepSeconds(0.6f);
    EXPECT_FALSE(manager->goTransicion->activeSelf());
    EXPECT_EQ(PlaysOf("curtain_open"), 1);
}

TEST_F(SceneChangeTest, SceneDependentEffectsFadeOutAfterTheNextSceneLoads) {
    Launch();
    eng::SceneManager::Register("Other", [] {});
    AudioManager* sound = AudioManager::Instance.Get();
    const eng::AudioClip longClip = AudioManager::LoadClip("menu_music");
    // The clip must outlast the test, or a source could vanish by ending rather than by fading.
    ASSERT_GT(longClip.DurationSeconds(), 2.0);
    auto kept = sound->PlaySound(longClip, 1.0f, false);
    // The last argument ties the effect to its scene; the one above, started with false, must play
    // on at full volume.
    auto faded = sound->PlaySound(longClip, 1.0f, true);
    runner->LoadScene("Other");
    runner->Step(9);   // 0.15 s
    EXPECT_NEAR(faded->Volume(), 0.5f, 0.06f);
    // 21 frames make 0.35 s. Half volume at 0.15 s points to a fade of about 0.3 s, so the source
    // has left the list by now.
    runner->Step(12);
    EXPECT_EQ(std::count(sound->fxSources_.begin(), sound->fxSources_.end(), faded), 0);
    EXPECT_EQ(std::count(sound->fxSources_.begin(), sound->fxSources_.end(), kept), 1);
    EXPECT_EQ(kept->Volume(), 1.0f);
}

}  // namespace
