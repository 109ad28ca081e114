#include "engine/scene/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/Random.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

constexpr float kGravity = 9.81f;
constexpr Micros kSimulationStep = 16'667;  // Simulate runs in steps of about one 60 Hz frame
constexpr Micros kShortestCycle = 1'000;

float Seconds(Micros us) { return static_cast<float>(static_cast<double>(us) / 1e6); }

}  // namespace

void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        Engine::Get().world().WakeUpdates(this);
        return;
    }
    if (playing_ && !finishedCycle_) return;
    Restart();
}

void ParticleSystem::Stop() {
    playing_ = false;
    paused_ = false;
    Engine::Get().world().WakeUpdates(this);   // particles held by Simulate fly on
}

void ParticleSystem::Clear() {
    particles_.clear();
    lives_.clear();
    firstStep_ += steps_.size();
    steps_.clear();
}

void ParticleSystem::Simulate(float seconds) {
    Clear();
    Restart();
    Micros left = SecondsToMicros(std::max(seconds, 0.0f));
    while (left > 0) {
        const Micros step = std::min(left, kSimulationStep);
        Advance(step);
        left -= step;
    }
    paused_ = true;
}

void ParticleSystem::Restart() {
    Engine::Get().world().WakeUpdates(this);
    playing_ = true;
    paused_ = false;
    finishedCycle_ = false;
    burstDone_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0.0;
}

void ParticleSystem::OnRendererEnabled() {
    Clear();
    if (playOnAwake) Restart();
}

void ParticleSystem::OnRendererDisabled() {
    Clear();
    playing_ = false;
    paused_ = false;
}

// A frame in which nobody is born or dies and the cycle goes on: the particles only age and keep
// the frame's step, exactly as the whole frame would do it. Most frames of a burst's life.
[[gnu::always_inline]] inline bool ParticleSystem::QuietFrame(Micros delta, float deltaSeconds) {
    if (paused_ || delta <= 0 || particles_.empty() || clock_ + delta >= nextDeath_) return false;
    // With room for the step, the step is a store (growing the list is the whole frame's business).
    if (steps_.size() == steps_.capacity() || steps_.size() + 1 >= kMostKeptSteps) return false;
    const bool emitting = isEmitting();
    Micros cycleLeft = 0;
    if (emitting) {
        if (!burstDone_ || rateOverTime > 0.0f) return false;
        cycleLeft = std::max(SecondsToMicros(duration), kShortestCycle) - cycleTime_;
        if (delta >= cycleLeft && looping) return false;   // the next cycle's burst is due
    }
    clock_ += delta;
    steps_.push_back({deltaSeconds, glm::vec3(0.0f, -kGravity * gravityModifier, 0.0f)});
    if (!emitting) return true;
    if (delta < cycleLeft) {
        cycleTime_ += delta;
    } else {   // the end of a cycle that is not followed by another
        cycleTime_ += cycleLeft;
        finishedCycle_ = true;
    }
    return true;
}

void ParticleSystem::Update() {
    const Clock& clock = detail::EngineClock();
    if (!QuietFrame(clock.gameDelta(), clock.gameDeltaSeconds())) FullFrame();
}

// Flattened: the frame's ageing and emission run inside it, without the calls and their register
// saves; the same operations (and random draws) in the same order.
[[gnu::flatten, gnu::noinline]] void ParticleSystem::FullFrame() {
    if (!paused_) {
        const Micros delta = Engine::Get().clock().gameDelta();
        if (delta > 0) Advance(delta);
        if (finishedCycle_ && particles_.empty()) playing_ = false;
    }
    // Held, or stopped with nothing left in the air: frames change nothing until Play (the
    // system's clock only matters to live particles).
    if (paused_ || (!playing_ && particles_.empty())) Engine::Get().world().SleepUpdates(this);
}

void ParticleSystem::Advance(Micros delta) {
    AgeParticles(delta);
    if (isEmitting()) EmitDuring(delta);
}

void ParticleSystem::AgeParticles(Micros delta) {
    clock_ += delta;
    if (particles_.empty()) return;
    if (clock_ >= nextDeath_) RemoveDead();
    if (particles_.empty()) {
        firstStep_ += steps_.size();   // nobody left to take them
        steps_.clear();
        return;
    }
    const float dt = Seconds(delta);
    if (steps_.capacity() == 0) steps_.reserve(kFirstKeptSteps);
    steps_.push_back({dt, glm::vec3(0.0f, -kGravity * gravityModifier, 0.0f)});
    if (steps_.size() >= kMostKeptSteps) CatchUp();
}

void ParticleSystem::RemoveDead() {
    std::size_t kept = 0;
    nextDeath_ = std::numeric_limits<Micros>::max();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Micros diesAt = lives_[i].bornAt + particles_[i].lifetime;
        if (clock_ >= diesAt) continue;
        nextDeath_ = std::min(nextDeath_, diesAt);
        particles_[kept] = particles_[i];
        lives_[kept] = lives_[i];
        ++kept;
    }
    particles_.resize(kept);
    lives_.resize(kept);
}

void ParticleSystem::CatchUp() const {
    const std::uint64_t end = firstStep_ + steps_.size();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        Life& life = lives_[i];
        p.age = clock_ - life.bornAt;
        if (!life.launched) {
            Throw(p, life.launch);
            life.launched = true;
        }
        for (std::uint64_t k = life.nextStep; k < end; ++k) {
            const MotionStep& step = steps_[static_cast<std::size_t>(k - firstStep_)];
            p.position += p.velocity * step.dt + step.pull * (0.5f * step.dt * step.dt);
            p.velocity += step.pull * step.dt;
        }
        life.nextStep = end;
    }
    firstStep_ = end;
    steps_.clear();
}

// Where a particle starts, thrown from the disc across the system's axis into the cone
// around it, and where the rest of its first frame takes it.
void ParticleSystem::Throw(Particle& p, const Launch& launch) {
    const glm::vec3 across(std::cos(launch.around), std::sin(launch.around), 0.0f);
    const glm::vec3 direction(std::sin(launch.tilt) * across.x, std::sin(launch.tilt) * across.y,
                              std::cos(launch.tilt));
    p.position = launch.origin + launch.rotation * (across * launch.fromCentre);
    p.velocity = launch.rotation * direction * launch.speed;
    const float dt = launch.dt;
    p.position += p.velocity * dt + launch.pull * (0.5f * dt * dt);
    p.velocity += launch.pull * dt;
}

void ParticleSystem::EmitDuring(Micros delta) {
    const Micros cycle = std::max(SecondsToMicros(duration), kShortestCycle);
    // After the burst, with no rate and the cycle's end not reached: the frame only counts.
    if (burstDone_ && rateOverTime <= 0.0f && delta > 0 && delta < cycle - cycleTime_) {
        cycleTime_ += delta;
        return;
    }
    Micros left = delta;  // time from the current point to the end of the frame
    while (true) {
        if (!burstDone_) {
            Emit(burstCount, left);
            burstDone_ = true;
        }
        if (left <= 0) return;
        const Micros step = std::min(left, cycle - cycleTime_);
        EmitWithin(step, left);
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ < cycle) return;
        if (!looping) {
            finishedCycle_ = true;
            return;
        }
        cycleTime_ = 0;
        burstDone_ = false;
    }
}

// Emission by rate over a stretch of `step` microseconds that begins `ageAtStart` before the
// end of the frame; each particle is born at the moment the rate owes it.
void ParticleSystem::EmitWithin(Micros step, Micros ageAtStart) {
    if (rateOverTime <= 0.0f) return;
    const double rate = static_cast<double>(rateOverTime);
    const double before = rateCarry_;
    rateCarry_ += rate * static_cast<double>(step) / 1e6;
    const int owed = static_cast<int>(std::floor(rateCarry_));
    for (int k = 1; k <= owed; ++k) {
        const auto bornAfter = static_cast<Micros>((static_cast<double>(k) - before) / rate * 1e6);
        Emit(1, std::max<Micros>(ageAtStart - bornAfter, 0));
    }
    rateCarry_ -= owed;
}

void ParticleSystem::Emit(int count, Micros age) {
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::quat rotation = t.rotation();
    const Micros lifetime = SecondsToMicros(startLifetime);
    const float maxTilt = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    const glm::vec3 pull(0.0f, -kGravity * gravityModifier, 0.0f);
    const std::size_t room = static_cast<std::size_t>(std::max(maxParticles, 0));
    const std::size_t wanted = std::min(room, particles_.size() + static_cast<std::size_t>(std::max(count, 0)));
    if (particles_.capacity() < wanted) {
        // At least double, as growing one by one would for a stream of single particles.
        const std::size_t grown = std::max(wanted, std::min(room, particles_.capacity() * 2));
        particles_.reserve(grown);
        lives_.reserve(grown);
    }
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(particles_.size()) >= maxParticles) return;
        Launch launch{origin, rotation, 0.0f, 0.0f, 0.0f, startSpeed, pull, Seconds(age)};
        launch.around = Random::Range(0.0f, glm::two_pi<float>());
        launch.tilt = Random::Range(0.0f, maxTilt);
        launch.fromCentre = radius * std::sqrt(Random::value());
        if (age >= lifetime) continue;
        Particle p;
        p.size = startSize;
        p.rotation = startRotation;
        p.color = startColor;
        p.lifetime = lifetime;
        p.age = age;
        if (particles_.empty()) nextDeath_ = std::numeric_limits<Micros>::max();
        nextDeath_ = std::min(nextDeath_, clock_ - p.age + p.lifetime);
        particles_.push_back(p);
        lives_.push_back({clock_ - p.age, firstStep_ + steps_.size(), false, launch});
        if (steps_.capacity() == 0) steps_.reserve(kFirstKeptSteps);   // so their first steps are quiet frames
    }
}

void ParticleSystem::Draw(DrawContext& context) {
    if (particles_.empty()) return;
    CatchUp();
    const glm::mat4 cameraToWorld = glm::inverse(context.camera.ViewMatrix());
    const glm::vec3 right(cameraToWorld * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 up(cameraToWorld * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    const Material* material = materials.materials.empty() ? nullptr : &materials.materials.front();
    const Texture* picture = material ? context.PictureTexture(material->pattern) : nullptr;
    const glm::vec4 tint = material ? ToVec4(material->color) : glm::vec4(1.0f);

    DrawList& list = context.list;
    list.BeginItem(WorldOrder(), picture);
    for (const Particle& p : particles_) {
        const float half = p.size * 0.5f;
        // Clockwise on screen: turn the corners by -rotation in the camera's right-up plane.
        const float c = std::cos(-p.rotation) * half;
        const float s = std::sin(-p.rotation) * half;
        const glm::vec3 along = right * c + up * s;   // the turned right half-axis
        const glm::vec3 across = up * c - right * s;  // the turned up half-axis
        const glm::vec4 colour = ToVec4(p.color) * tint;
        const std::uint32_t bl = list.AddVertex({p.position - along - across, colour, {0.0f, 1.0f}});
        const std::uint32_t br = list.AddVertex({p.position + along - across, colour, {1.0f, 1.0f}});
        const std::uint32_t tr = list.AddVertex({p.position + along + across, colour, {1.0f, 0.0f}});
        const std::uint32_t tl = list.AddVertex({p.position - along + across, colour, {0.0f, 0.0f}});
        list.AddQuad(bl, br, tr, tl);
    }
}

}  // namespace eng
