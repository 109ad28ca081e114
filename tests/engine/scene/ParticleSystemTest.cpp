#include "SceneTestSupport.h"

#include "engine/Random.h"
#include "engine/scene/ParticleSystem.h"

#include <glm/gtc/constants.hpp>

namespace {

using namespace scenetest;

class Particles : public SceneFrame {
protected:
    // A fight-effect-like system on an object that starts hidden.
    eng::ParticleSystem* MakeHidden() {
        eng::ParticleSystem* system = nullptr;
        Build([&] {
            eng::GameObject* go = eng::GameObject::Create("Effect");
            system = go->AddComponent<eng::ParticleSystem>();
            system->burstCount = 7;
            system->rateOverTime = 0.0f;
            system->startLifetime = 0.5f;
            system->duration = 1.0f;
            system->looping = false;
            go->SetActive(false);
        });
        return system;
    }
};

TEST_F(Particles, BurstOnActivationLivesExactlyItsLifetimeOfGameTime) {
    eng::ParticleSystem* system = MakeHidden();
    runner.Step(3);
    EXPECT_EQ(system->particleCount(), 0);
    system->gameObject()->SetActive(true);
    runner.Step();
    EXPECT_EQ(system->particleCount(), 7);
    runner.Step(28);  // 29 frames: 0.483 s
    EXPECT_EQ(system->particleCount(), 7);
    runner.Step();  // 30 frames: 0.5 s
    EXPECT_EQ(system->particleCount(), 0);
    // No second burst within the cycle, none after it, and the system ends.
    runner.Step(60);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(Particles, HidingClearsAndShowingBurstsAgain) {
    eng::ParticleSystem* system = MakeHidden();
    system->gameObject()->SetActive(true);
    runner.Step(5);
    ASSERT_EQ(system->particleCount(), 7);
    system->gameObject()->SetActive(false);
    EXPECT_EQ(system->particleCount(), 0);
    system->gameObject()->SetActive(true);
    runner.Step();
    EXPECT_EQ(system->particleCount(), 7);
}

TEST_F(Particles, RateAndLoopingKeepAStreamGoing) {
    eng::ParticleSystem* system = nullptr;
    Build([&] {
        system = eng::GameObject::Create("Stream")->AddComponent<eng::ParticleSystem>();
        system->burstCount = 2;
        system->rateOverTime = 30.0f;  // one every two frames
        system->startLifetime = 10.0f;
        system->duration = 0.5f;
    });
    runner.Step(60);  // two cycles: two bursts and 30 by rate
    EXPECT_NEAR(system->particleCount(), 2 + 2 + 30, 1);
    system->Stop();
    const int stopped = system->particleCount();
    runner.Step(30);
    EXPECT_EQ(system->particleCount(), stopped);
    EXPECT_FALSE(system->isEmitting());
}

TEST_F(Particles, SimulateFillsTheWayThenHoldsUntilPlay) {
    eng::ParticleSystem* system = nullptr;
    Build([&] {
        eng::GameObject* go = eng::GameObject::Create("Arrow");
        go->transform.SetLocalEulerAngles({0.0f, 90.0f, -90.0f});  // local +z along world +x
        system = go->AddComponent<eng::ParticleSystem>();
        system->playOnAwake = false;
        system->coneAngle = 0.0f;
        system->startSpeed = 2.0f;
        system->startLifetime = 1.0f;
        system->rateOverTime = 10.0f;
        system->duration = 1.0f;
    });
    system->Simulate(1.0f);
    EXPECT_TRUE(system->isPaused());
    ASSERT_GE(system->particleCount(), 9);
    float farthest = 0.0f;
    for (const eng::Particle& p : system->particles()) {
        EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);
        EXPECT_GE(p.position.x, -1e-4f);
        farthest = std::max(farthest, p.position.x);
    }
    EXPECT_NEAR(farthest, 2.0f * 0.9f, 0.05f);  // the first one, born at 0.1 s
    const auto held = system->particles();
    runner.Step(10);
    ASSERT_EQ(system->particles().size(), held.size());
    EXPECT_EQ(system->particles().front().position, held.front().position);
    system->Play();
    runner.Step();
    EXPECT_GT(system->particles().back().position.x, held.back().position.x);
}

std::vector<glm::vec3> FirstPositions(std::uint32_t seed) {
    eng::HeadlessRunner runner(kWidth, kHeight, 60, seed);
    eng::ParticleSystem* system = nullptr;
    runner.BuildScene([&] {
        system = eng::GameObject::Create("Effect")->AddComponent<eng::ParticleSystem>();
        system->burstCount = 5;
        system->radius = 1.0f;
        system->gravityModifier = 1.0f;
    });
    runner.Step(10);
    std::vector<glm::vec3> out;
    for (const eng::Particle& p : system->particles()) out.push_back(p.position);
    return out;
}

TEST(ParticlesRandom, SameSeedSameParticles) {
    const auto a = FirstPositions(7);
    const auto b = FirstPositions(7);
    const auto c = FirstPositions(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Gravity pulls down: after 10 frames the burst has fallen below where the cone alone would put it.
    for (const glm::vec3& p : a) EXPECT_LT(p.y, 1.0f + 5.0f * std::sin(glm::radians(25.0f)) * 10.0f / 60.0f);
}

}  // namespace

namespace {

using namespace scenetest;

TEST_F(SceneFrame, ParticlesShowTheMaterialPictureTurnedClockwiseByTheirStartRotation) {
    DefineFourColours("test four colours");
    Build([] {
        for (float rotation : {0.0f, glm::half_pi<float>()}) {
            eng::GameObject* go = eng::GameObject::Create("Effect");
            go->transform.SetLocalPosition({rotation == 0.0f ? -2.5f : 2.5f, 0.0f, 0.0f});
            auto* system = go->AddComponent<eng::ParticleSystem>();
            system->burstCount = 1;
            system->rateOverTime = 0.0f;
            system->startSpeed = 0.0f;
            system->startSize = 4.0f;
            system->startRotation = rotation;
            system->materials.main().pattern = eng::Picture{"test four colours"};
        }
    });
    runner.Step();
    ASSERT_TRUE(runner.Capture(testing::TempDir() + "scene_particles.png"));
    // Unturned: red top left, green top right, blue bottom left, white bottom right.
    EXPECT_EQ(PixelAt({-3.5f, 1.0f, 0}), kRedPixel);
    EXPECT_EQ(PixelAt({-1.5f, 1.0f, 0}), kGreenPixel);
    EXPECT_EQ(PixelAt({-3.5f, -1.0f, 0}), kBluePixel);
    EXPECT_EQ(PixelAt({-1.5f, -1.0f, 0}), kWhitePixel);
    // A quarter turn clockwise: blue top left, red top right, white bottom left, green bottom right.
    EXPECT_EQ(PixelAt({1.5f, 1.0f, 0}), kBluePixel);
    EXPECT_EQ(PixelAt({3.5f, 1.0f, 0}), kRedPixel);
    EXPECT_EQ(PixelAt({1.5f, -1.0f, 0}), kWhitePixel);
    EXPECT_EQ(PixelAt({3.5f, -1.0f, 0}), kGreenPixel);
}

}  // namespace
