#pragma once
// The engine: one clock, one world, one scheduler, input, and a back end (a window
// on SDL2, or headless with virtual time). One frame runs in a fixed order, which
// tests and the computer opponent's determinism depend on:
//   1. advance the clock          2. deliver input and window events
//   3. fixed-step handlers        4. due delayed calls, then due sequence delays
//   5. work posted to the main thread before this frame
//   6. before-first-frame, then per-frame handlers
//   7. routines waiting on time, a frame or a condition
//   8. late handlers              9. end-of-frame routines
//  10. draw                      11. scene loads, then free what was destroyed
#include "engine/Input.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace eng {

enum class FramePhase { Idle, Events, Fixed, Timers, Posted, Update, Routines, Late, EndOfFrame, Draw, Cleanup };

// Where frames come from and go to: a window or a headless target.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool IsHeadless() const = 0;
    // Moves pending platform events into the engine's input queue.
    virtual void PumpEvents() {}
    // Draws the current frame.
    virtual void Draw() {}
};

class Engine {
public:
    // Inline: nearly everything asks for the engine, many times a frame.
    static Engine& Get() {
        static Engine engine;
        return engine;
    }

    // Destroys every object, stops all timed work and resets the clock (between tests).
    void Reset();

    Clock& clock() { return clock_; }
    World& world() { return world_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    FramePhase phase() const { return phase_; }

    // Sound output: a recorder until a back end installs a real device.
    AudioDevice& audio();
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);

    void SetBackend(std::unique_ptr<Backend> backend);
    Backend* backend() const { return backend_.get(); }

    // Runs one frame whose real duration was `realDelta` microseconds.
    void Frame(Micros realDelta);

    // Queues an input or window event for the next frame (main thread).
    void PostInput(const InputEvent& event);
    // Runs `work` on the main thread on the next frame (any thread).
    void Post(std::function<void()> work) { scheduler_.Post(std::move(work)); }

    // Called for every input event after the polling state has taken it (the UI event system).
    std::function<void(const InputEvent&)> inputDispatcher;

    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 96.0f;
    bool quitRequested = false;
    bool paused = false;

private:
    Engine() = default;
    void DeliverInput();

    Clock clock_;
    World world_;
    Scheduler scheduler_;
    Input input_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<AudioDevice> audio_;
    std::deque<InputEvent> pendingInput_;
    FramePhase phase_ = FramePhase::Idle;
    Micros fixedAccumulator_ = 0;
};

}  // namespace eng
