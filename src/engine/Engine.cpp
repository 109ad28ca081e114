/*
 * Drives one frame at a time by stepping the clock, world, scheduler, input, audio and back end in
 * a fixed order. phase_ is set before each stage, so code called from it can ask where in the
 * frame it is. Events wait in pendingInput_ until DeliverInput drains them, and left-over
 * fixed-step time carries over in fixedAccumulator_.
 */
#include "engine/Engine.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace eng {

void Engine::Reset() {
    world_.Clear();
    // Cleared after the world, so work scheduled while objects are torn down goes too. The back
    // end, audio device, inputDispatcher and screen size survive a reset.
    scheduler_.Clear();
    SceneManager::Reset();
    input_.Clear();
    pendingInput_.clear();
    clock_.Reset();
    fixedAccumulator_ = 0;
    quitRequested = false;
    paused = false;
    phase_ = FramePhase::Idle;
}

AudioDevice& Engine::audio() {
    if (!audio_) audio_ = std::make_unique<RecordingAudioDevice>();
    return *audio_;
}

void Engine::SetAudioDevice(std::unique_ptr<AudioDevice> device) { audio_ = std::move(device); }

void Engine::SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }

void Engine::PostInput(const InputEvent& event) { pendingInput_.push_back(event); }

void Engine::DeliverInput() {
    input_.BeginFrame();
    // Pumped before the loop, so platform events arriving now are handled in this same frame.
    if (backend_) backend_->PumpEvents();
    while (!pendingInput_.empty()) {
        // Copied and popped before handling, so handlers may post more events; the loop picks
        // those up before it ends.
        InputEvent e = pendingInput_.front();
        pendingInput_.pop_front();
        input_.Apply(e);
        switch (e.type) {
            case InputEvent::Type::Focus: world_.BroadcastFocus(e.flag); break;
            case InputEvent::Type::Pause:
                paused = e.flag;
                world_.BroadcastPause(e.flag);
                break;
            case InputEvent::Type::Quit:
                world_.BroadcastQuit();
                quitRequested = true;
                break;
            case InputEvent::Type::Resize:
                screenWidth = e.width;
                screenHeight = e.height;
                break;
            default: break;
        }
        // Runs last, so the dispatcher already sees the new pause flag, quit request or screen
        // size.
        if (inputDispatcher) inputDispatcher(e);
    }
}

void Engine::Frame(Micros realDelta) {
    phase_ = FramePhase::Events;
    clock_.Advance(realDelta);
    DeliverInput();
    if (audio_) audio_->Update(clock_.realTime());

    phase_ = FramePhase::Fixed;
    fixedAccumulator_ += clock_.gameDelta();
    // Example: with fixedDelta 20000 and 50000 accumulated, the handlers run twice and 10000 stays
    // for the next frame. The check for a positive fixedDelta keeps a zero step from looping
    // forever.
    while (clock_.fixedDelta > 0 && fixedAccumulator_ >= clock_.fixedDelta) {
        fixedAccumulator_ -= clock_.fixedDelta;
        world_.RunFixedUpdates();
    }

    phase_ = FramePhase::Timers;
    scheduler_.RunDueDelayedCalls();
    scheduler_.RunDueSequences();

    phase_ = FramePhase::Posted;
    scheduler_.DrainPosted();

    phase_ = FramePhase::Update;
    world_.RunStarts();
    world_.RunUpdates();

    phase_ = FramePhase::Routines;
    scheduler_.RunRoutines();

    phase_ = FramePhase::Late;
    world_.RunLateUpdates();

    phase_ = FramePhase::EndOfFrame;
    scheduler_.RunEndOfFrameRoutines();

    phase_ = FramePhase::Draw;
    if (backend_) backend_->Draw();

    phase_ = FramePhase::Cleanup;
    SceneManager::ProcessLoads();
    world_.FreeDead();
    phase_ = FramePhase::Idle;
}

}  // namespace eng
