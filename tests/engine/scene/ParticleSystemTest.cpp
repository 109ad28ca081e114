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

// A finished or held system leaves the frame loop; Play, Stop and showing the object bring it back.
TEST_F(Particles, IdleSystemsComeBackWhenPlayedStoppedOrShown) {
    eng::ParticleSystem* system = MakeHidden();
    system->gameObject()->SetActive(true);
    runner.Step(90);   // burst, 0.5 s of life, end of the cycle
    ASSERT_EQ(system->particleCount(), 0);
    ASSERT_FALSE(system->isPlaying());
    system->Play();
    runner.Step();
    EXPECT_EQ(system->particleCount(), 7);
    runner.Step(29);
    EXPECT_EQ(system->particleCount(), 0);
    // Held by Simulate, then stopped: the held particles fly on and die on time.
    system->Simulate(0.25f);
    ASSERT_EQ(system->particleCount(), 7);
    runner.Step(5);
    EXPECT_EQ(system->particleCount(), 7);
    EXPECT_NEAR(static_cast<double>(system->particles().front().age), 250000.0, 100.0);
    system->Stop();
    runner.Step(14);
    EXPECT_EQ(system->particleCount(), 7);
    runner.Step();   // 0.25 s + 15 frames
    EXPECT_EQ(system->particleCount(), 0);
    // Hidden and shown while idle: the burst comes again.
    runner.Step(5);
    system->gameObject()->SetActive(false);
    system->gameObject()->SetActive(true);
    runner.Step();
    EXPECT_EQ(system->particleCount(), 7);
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

namespace {

// The particles of a seeded stream under changing gravity after `frames` frames; `readEveryFrame`
// looks at them after each frame, which brings them up to date every time.
std::vector<eng::Particle> StreamAfter(int frames, bool readEveryFrame) {
    eng::HeadlessRunner runner(scenetest::kWidth, scenetest::kHeight, 60, 11);
    eng::ParticleSystem* system = nullptr;
    runner.BuildScene([&] {
        system = eng::GameObject::Create("Stream")->AddComponent<eng::ParticleSystem>();
        system->burstCount = 6;
        system->rateOverTime = 20.0f;
        system->startLifetime = 5.0f;
        system->duration = 1.0f;
        system->radius = 0.5f;
        system->gravityModifier = 0.5f;
    });
    for (int i = 0; i < frames; ++i) {
        if (i == frames / 3) system->gravityModifier = -1.0f;
        runner.Step();
        if (readEveryFrame) (void)system->particles();
    }
    return system->particles();
}

}  // namespace

TEST(ParticlesMotion, PositionsAndAgesDoNotDependOnWhenTheyAreRead) {
    // Long enough for the oldest to die and for the kept steps to be applied on the way.
    for (int frames : {1, 45, 400}) {
        SCOPED_TRACE(frames);
        const auto seen = StreamAfter(frames, true);
        const auto late = StreamAfter(frames, false);
        ASSERT_EQ(seen.size(), late.size());
        ASSERT_FALSE(seen.empty());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].position, late[i].position) << i;
            EXPECT_EQ(seen[i].velocity, late[i].velocity) << i;
            EXPECT_EQ(seen[i].age, late[i].age) << i;
        }
        for (const eng::Particle& p : late) EXPECT_LT(p.age, p.lifetime);
    }
}

// One particle per 0.1 s cycle, straight up the local z, pulled by gravity: each must have taken
// exactly the steps since its birth, however rarely it was looked at.
TEST(ParticlesMotion, EachParticleTakesTheStepsSinceItsBirth) {
    for (bool readHalfway : {false, true}) {
        SCOPED_TRACE(readHalfway);
        eng::HeadlessRunner runner(scenetest::kWidth, scenetest::kHeight, 60, 3);
        eng::ParticleSystem* system = nullptr;
        runner.BuildScene([&] {
            system = eng::GameObject::Create("Fountain")->AddComponent<eng::ParticleSystem>();
            system->burstCount = 1;
            system->rateOverTime = 0.0f;
            system->duration = 0.1f;
            system->startLifetime = 10.0f;
            system->startSpeed = 2.0f;
            system->coneAngle = 0.0f;
            system->gravityModifier = 1.0f;
        });
        constexpr eng::Micros kFrame = 20'000;
        for (int frame = 1; frame <= 23; ++frame) {
            runner.StepWithDelta(kFrame);
            if (readHalfway && frame == 12) (void)system->particles();
        }
        // The first burst comes with the first frame and moves on it; the next ones start each
        // cycle at its very beginning, at the end of frames 5, 10, 15 and 20.
        const std::vector<int> steps = {23, 18, 13, 8, 3};
        const auto& particles = system->particles();
        ASSERT_EQ(particles.size(), steps.size());
        const float dt = static_cast<float>(static_cast<double>(kFrame) / 1e6);
        const glm::vec3 pull(0.0f, -9.81f * 1.0f, 0.0f);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            glm::vec3 position(0.0f), velocity(0.0f, 0.0f, 2.0f);
            for (int s = 0; s < steps[i]; ++s) {
                position += velocity * dt + pull * (0.5f * dt * dt);
                velocity += pull * dt;
            }
            EXPECT_EQ(particles[i].position, position) << i;
            EXPECT_EQ(particles[i].velocity, velocity) << i;
        }
    }
}

namespace {

// A system's look for the frame-against-Simulate comparison.
struct SystemLook {
    const char* name;
    float duration, lifetime;
    int burst;
    float rate, gravity;
    bool looping;
};

void ApplyLook(eng::ParticleSystem& system, const SystemLook& look) {
    system.duration = look.duration;
    system.startLifetime = look.lifetime;
    system.burstCount = look.burst;
    system.rateOverTime = look.rate;
    system.gravityModifier = look.gravity;
    system.looping = look.looping;
    system.startSpeed = 2.2f;
    system.coneAngle = 80.0f;
    system.radius = 0.3f;
}

}  // namespace

// Frames of the frame loop (most of them only age the particles) leave a system exactly where
// Simulate's steps of the same length leave one: same particles, bit for bit, same cycle time.
TEST(ParticlesMotion, FramesMatchSimulateBitForBit) {
    constexpr eng::Micros kFrame = 16'667;
    const SystemLook looks[] = {
        {"fight burst", 0.3f, 0.45f, 10, 0.0f, 1.0f, false},
        {"looping bursts", 0.2f, 0.5f, 3, 0.0f, 0.3f, true},
        {"stream", 0.4f, 0.25f, 2, 25.0f, 0.0f, true},
        {"long life", 0.1f, 10.0f, 4, 0.0f, -0.5f, false},
    };
    for (const SystemLook& look : looks) {
        for (int frames : {1, 2, 6, 13, 18, 19, 27, 31, 60, 300}) {
            SCOPED_TRACE(std::string(look.name) + ", frames " + std::to_string(frames));
            eng::HeadlessRunner runner(scenetest::kWidth, scenetest::kHeight, 60, 5);
            eng::ParticleSystem* framed = nullptr;
            eng::ParticleSystem* held = nullptr;
            runner.BuildScene([&] {
                for (eng::ParticleSystem** system : {&framed, &held}) {
                    eng::GameObject* go = eng::GameObject::Create("Effect");
                    go->transform.SetLocalPosition({1.0f, 2.0f, 3.0f});
                    go->transform.SetLocalEulerAngles({180.0f, 30.0f, 0.0f});
                    *system = go->AddComponent<eng::ParticleSystem>();
                    ApplyLook(**system, look);
                }
                held->playOnAwake = false;
                framed->gameObject()->SetActive(false);
            });
            eng::Random::InitState(99);
            held->Simulate(static_cast<float>(static_cast<double>(frames * kFrame) / 1e6));
            eng::Random::InitState(99);
            framed->gameObject()->SetActive(true);
            for (int i = 0; i < frames; ++i) runner.StepWithDelta(kFrame);
            EXPECT_EQ(framed->time(), held->time());
            // Held by Simulate, the other one cannot tell; a single cycle ends on the frame that reaches it.
            EXPECT_EQ(framed->isEmitting(), look.looping || framed->time() < look.duration);
            const auto& a = framed->particles();
            const auto& b = held->particles();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].position, b[i].position) << i;
                EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
                EXPECT_EQ(a[i].age, b[i].age) << i;
            }
        }
    }
}
