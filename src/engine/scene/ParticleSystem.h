#pragma once
#include "engine/Time.h"
#include "engine/scene/Renderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace eng {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 1.0f;
    float rotation = 0.0f;  // radians, clockwise as seen by the camera
    Color color = Color::White();
    Micros age = 0;
    Micros lifetime = 0;
};

// Particles thrown from the object's origin along its local +z, inside a cone of `coneAngle`
// degrees around it, from a disc of `radius` across it. Each cycle of `duration` seconds starts
// with a burst of `burstCount` particles and emits `rateOverTime` per second after that; a
// looping system starts the next cycle at once. Particles fly at `startSpeed`, pulled down (-y)
// by gravity x gravityModifier, and die after `startLifetime` seconds of game time. They are
// drawn as squares of `startSize` facing the camera, in the start colour times the main
// material's colour, showing the main material's pattern picture when it has one. With
// playOnAwake the system plays each time its object is shown; it is cleared when hidden.
// Random choices use the engine's generator, so a seed gives the same particles.
class ParticleSystem : public Renderer {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float startRotation = 0.0f;  // radians, clockwise as seen by the camera
    float gravityModifier = 0.0f;
    int burstCount = 0;
    float rateOverTime = 10.0f;
    float coneAngle = 25.0f;
    float radius = 0.0f;
    int maxParticles = 1000;

    // Starts emitting from the beginning of a cycle, or goes on after Simulate.
    void Play();
    // Stops emitting; the live particles fly on until they die.
    void Stop();
    // Removes every live particle.
    void Clear();
    // Starts over, runs `seconds` of the system at once and holds it there until Play.
    void Simulate(float seconds);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && !finishedCycle_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const {
        CatchUp();
        return particles_;
    }
    float time() const { return MicrosToSeconds(cycleTime_); }  // seconds into the current cycle

    void Update() override;
    void Draw(DrawContext& context) override;

protected:
    void OnRendererEnabled() override;
    void OnRendererDisabled() override;

private:
    // Particles die on time every frame, but they move only when someone looks at them (drawn
    // or read): each frame's step is kept until then and replayed in order, so every particle
    // ends where it would have had it moved every frame.
    struct MotionStep {
        float dt;
        glm::vec3 pull;
    };
    // How a particle was thrown: its random draws and the system's state at that moment. Its
    // position and velocity are worked out from them when it is first looked at.
    struct Launch {
        glm::vec3 origin;
        glm::quat rotation;
        float around, tilt, fromCentre, speed;
        glm::vec3 pull;
        float dt;                  // how long it flew before the end of the frame it was born in
    };
    // What the system keeps about a particle beside its public state.
    struct Life {
        Micros bornAt;             // on the system's clock
        std::uint64_t nextStep;    // number of the first kept step it has not taken
        bool launched;             // position and velocity are set
        Launch launch;
    };
    static constexpr std::size_t kMostKeptSteps = 240;
    static constexpr std::size_t kFirstKeptSteps = 32;   // room for a short burst's whole life

    // A frame that only ages the particles, done here when it is one (true); else the whole frame.
    bool QuietFrame(Micros delta, float deltaSeconds);
    void FullFrame();
    void Advance(Micros delta);
    void AgeParticles(Micros delta);
    void RemoveDead();
    // Brings ages and positions up to the system's clock.
    void CatchUp() const;
    static void Throw(Particle& p, const Launch& launch);
    void EmitDuring(Micros delta);
    void EmitWithin(Micros step, Micros ageAtStart);
    void Emit(int count, Micros age);
    void Restart();

    mutable std::vector<Particle> particles_;
    mutable std::vector<Life> lives_;          // one per particle, in the same order
    mutable std::vector<MotionStep> steps_;    // kept steps, numbered from firstStep_
    mutable std::uint64_t firstStep_ = 0;
    Micros clock_ = 0;                         // game time this system has run
    Micros nextDeath_ = 0;                     // the clock when the first live particle dies
    bool playing_ = false;
    bool paused_ = false;
    bool finishedCycle_ = false;
    bool burstDone_ = false;
    Micros cycleTime_ = 0;
    double rateCarry_ = 0.0;  // fraction of a particle owed by the rate
};

}  // namespace eng
