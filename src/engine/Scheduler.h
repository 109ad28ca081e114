#pragma once
// The engine's timed work: routines (per frame, owned by components), asynchronous
// sequences (millisecond delays on real time), delayed calls (game time) and the
// main-thread executor (posts from any thread, run on the next frame in order).
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

namespace eng {

class Component;

class Scheduler {
public:
    ~Scheduler();

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    void RunRoutines();            // time, frame and condition waits
    void RunEndOfFrameRoutines();
    std::size_t routineCount() const { return routines_.size(); }
    // A routine started waiting for the end of a frame (the end-of-frame pass looks only then).
    void NoteEndOfFrameWait() { endOfFrameWaiting_ = true; }

    // Sequences.
    void ScheduleSequence(std::coroutine_handle<Sequence::promise_type> h, Micros delay);
    void RunDueSequences();
    std::size_t pendingSequenceCount() const { return sequences_.size(); }

    // Delayed calls; an owner that is gone by then skips its call.
    void AddDelayedCall(Handle owner, Micros delay, std::function<void()> call);
    void CancelDelayedCalls(Handle owner);
    bool HasDelayedCalls(Handle owner) const;
    void RunDueDelayedCalls();

    // Main-thread executor: thread-safe.
    void Post(std::function<void()> work);
    void DrainPosted();

    void Clear();

private:
    void Resume(RoutineState& state);
    void MarkStopped(RoutineState& state) {
        state.stopped = true;
        anyStopped_ = true;
    }
    void ResumeEndOfFrameWaits();
    // Frees the stopped routines, if any stopped since the last time.
    void CollectFinished();

    std::vector<std::unique_ptr<RoutineState>> routines_;
    bool anyStopped_ = false;
    bool endOfFrameWaiting_ = false;
    std::uint64_t nextRoutineId_ = 1;
    RoutineState* current_ = nullptr;

    struct PendingSequence {
        Micros due;
        std::uint64_t order;
        std::coroutine_handle<Sequence::promise_type> handle;
        bool operator>(const PendingSequence& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    std::priority_queue<PendingSequence, std::vector<PendingSequence>, std::greater<>> sequences_;
    std::vector<PendingSequence> sequencesAddedWhileRunning_;
    bool runningSequences_ = false;
    std::uint64_t nextSequenceOrder_ = 0;

    // A delayed call waits as a small entry in a binary heap on (due, order), the earliest at the
    // front, so adding one or taking the earliest out moves a few entries; its owner and work
    // stay put in a slot (free slots are reused).
    struct DelayedCall {
        Handle owner;
        bool hasOwner = false;
        bool cancelled = false;
        std::function<void()> call;
    };
    struct DueEntry {
        Micros due;
        std::uint64_t order;
        std::uint32_t slot;
    };
    // The heap's order, as a type so the heap operations compare inline.
    struct DueLater {
        bool operator()(const DueEntry& a, const DueEntry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    void RunDelayedCallsDueBy(Micros now);
    std::uint32_t TakeDelayedSlot();
    void ReleaseDelayedSlot(std::uint32_t slot);
    std::vector<DueEntry> delayed_;
    std::vector<DelayedCall> delayedSlots_;
    std::vector<std::uint32_t> freeDelayedSlots_;
    std::vector<std::uint32_t> dueSlots_;   // the slots of one run, kept for their room
    std::uint64_t nextDelayedOrder_ = 0;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    // Whether posted_ holds work (written under postMutex_): a frame with nothing posted, nearly
    // every frame, drains without taking the lock.
    std::atomic<bool> anyPosted_{false};
};

}  // namespace eng
