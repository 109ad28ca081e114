/*
 * Runs timed work in separate passes over routines, sequences, delayed calls and posted work. When
 * a routine awaits, a setter in detail writes the wait into its RoutineState; a later pass reads
 * it, and Resume carries the coroutine to its next wait or its end. The work itself may add, stop
 * or cancel other work, so a pass settles its batch apart from new arrivals, and stopped routines
 * are only marked until CollectFinished can free them.
 */
#include "engine/Scheduler.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <exception>

namespace eng {

// Rethrows the exception being handled in order to learn its type, so call it only while one is
// being handled; otherwise the bare throw ends the program.
static std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Returning normally sends the coroutine to its final suspend point, so Resume finds it done and
// marks it stopped like one that ended by itself.
void Routine::promise_type::unhandled_exception() noexcept {
    LogError(">> routine ended by an exception: " + CurrentExceptionText());
}

void Sequence::promise_type::unhandled_exception() noexcept {
    LogError(">> sequence ended by an exception: " + CurrentExceptionText());
}

namespace detail {

static Clock& TheClock() { return Engine::Get().clock(); }

void SetGameTimeWait(RoutineState& s, Micros delay) {
    s.wait = WaitKind::GameTime;
    // Counted from the moment of the await: a 1.5 s wait begun at 10 s is due at 11.5 s. In a loop
    // of waits, the lateness of each resume therefore adds up.
    s.due = TheClock().gameTime() + delay;
}

void SetRealTimeWait(RoutineState& s, Micros delay) {
    s.wait = WaitKind::RealTime;
    s.due = TheClock().realTime() + delay;
}

void SetFrameWait(RoutineState& s, WaitKind kind) {
    s.wait = kind;
    s.waitFrame = TheClock().frameCount();
    if (kind != WaitKind::EndOfFrame) return;
    // The end-of-frame pass accepts a wait once the frame count reaches waitFrame. A wait begun
    // earlier in frame 7 ends with frame 7; one begun during its end-of-frame phase gets 8.
    if (Engine::Get().phase() == FramePhase::EndOfFrame) ++s.waitFrame;
    Engine::Get().scheduler().NoteEndOfFrameWait();
}

void SetConditionWait(RoutineState& s, std::function<bool()> condition) {
    s.wait = WaitKind::Condition;
    s.waitFrame = TheClock().frameCount();
    s.condition = std::move(condition);
}

void ScheduleSequence(std::coroutine_handle<Sequence::promise_type> h, Micros delay) {
    Engine::Get().scheduler().ScheduleSequence(h, delay);
}

}  // namespace detail

// Coroutine handles do not free their frames when they go away, so Clear must destroy them.
Scheduler::~Scheduler() { Clear(); }

// ---- routines -------------------------------------------------------------

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
    // Takes the coroutine frame away from the Routine, whose destructor would destroy it. From
    // here on the scheduler must do that, as the refusal below does.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner && (!owner->IsAlive() || !owner->gameObject()->activeInHierarchy())) {
        LogError("StartCoroutine: '" + owner->gameObject()->name + "' is inactive; the routine does not start");
        h.destroy();
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = nextRoutineId_++;
    state->handle = h;
    state->owner = owner;
    if (owner) state->ownerHandle = owner->handle();
    state->ownerEpoch = owner ? owner->routineEpoch() : 0;
    // Must be set before the first Resume, since the awaiters reach their state through the
    // promise.
    h.promise().state = state.get();
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    // The first part runs inside this call, up to the first wait. It may start other routines and
    // make routines_ grow, but the RoutineState stays at its own heap address.
    Resume(*raw);
    return RoutineHandle{raw->id};
}

void Scheduler::Resume(RoutineState& state) {
    RoutineState* previous = current_;
    current_ = &state;
    // Cleared before resuming because the coroutine writes its next wait during resume(); clearing
    // afterwards would wipe it out. The previous routine is kept because one routine can start
    // another while it runs.
    state.wait = WaitKind::None;
    state.condition = nullptr;
    state.handle.resume();
    current_ = previous;
    if (state.handle.done()) MarkStopped(state);
}

void Scheduler::StopRoutine(RoutineHandle handle) {
    // Only marks, so a routine can stop itself: it runs on to its next wait and is not resumed
    // again. Ids start at 1, so an empty handle matches nothing.
    for (auto& s : routines_)
        if (s->id == handle.id) MarkStopped(*s);
}

void Scheduler::StopRoutinesOf(const Component* owner) {
    for (auto& s : routines_)
        if (s->owner == owner) MarkStopped(*s);
}

void Scheduler::RunRoutines() {
    const Clock& clock = Engine::Get().clock();
    // Routines started during the pass land beyond n and have already run their first part.
    // Indexing stays valid when the vector grows, where iterators would not.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.stopped) continue;
        // The handle is resolved first, because the owner pointer may be read only while the owner
        // exists. A routine started in epoch 3 ends once its owner is at epoch 4.
        if (s.owner && (ObjectTable::Resolve(s.ownerHandle) == nullptr || s.owner->routineEpoch() != s.ownerEpoch)) {
            MarkStopped(s);
            continue;
        }
        bool ready = false;
        switch (s.wait) {
            case WaitKind::GameTime: ready = clock.gameTime() >= s.due; break;
            case WaitKind::RealTime: ready = clock.realTime() >= s.due; break;
            case WaitKind::Frame: ready = clock.frameCount() > s.waitFrame; break;
            // The frame test comes first, so the predicate is not called in the frame where the
            // wait began.
            case WaitKind::Condition: ready = clock.frameCount() > s.waitFrame && s.condition && s.condition(); break;
            case WaitKind::EndOfFrame:
            case WaitKind::None: break;
        }
        if (ready) Resume(s);
    }
    CollectFinished();
}

void Scheduler::RunEndOfFrameRoutines() {
    // Most frames nobody waits for the end of the frame: then there is nothing to look through.
    if (endOfFrameWaiting_) ResumeEndOfFrameWaits();
    CollectFinished();
}

void Scheduler::ResumeEndOfFrameWaits() {
    endOfFrameWaiting_ = false;   // set again by each wait for the end of a frame from here on
    const Clock& clock = Engine::Get().clock();
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.stopped || s.wait != WaitKind::EndOfFrame) continue;
        if (clock.frameCount() < s.waitFrame) {
            endOfFrameWaiting_ = true;   // its turn is a later frame's end
            continue;
        }
        if (s.owner && (ObjectTable::Resolve(s.ownerHandle) == nullptr || s.owner->routineEpoch() != s.ownerEpoch)) {
            MarkStopped(s);
            continue;
        }
        Resume(s);
    }
}

void Scheduler::CollectFinished() {
    if (current_ || !anyStopped_) return;  // never free a routine that is running
    anyStopped_ = false;
    // The test also destroys the frame. That works because remove_if applies it exactly once to
    // each element; the survivors keep their order.
    auto finished = [](const std::unique_ptr<RoutineState>& s) {
        if (!s->stopped) return false;
        s->handle.destroy();
        return true;
    };
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), finished), routines_.end());
}

// ---- sequences ------------------------------------------------------------

void Scheduler::ScheduleSequence(std::coroutine_handle<Sequence::promise_type> h, Micros delay) {
    PendingSequence p{Engine::Get().clock().realTime() + std::max<Micros>(delay, 0), nextSequenceOrder_++, h};
    // New entries stay out of the queue during a pass. Otherwise a sequence that keeps asking for
    // a zero delay could be due again at once and hold the loop.
    if (runningSequences_)
        sequencesAddedWhileRunning_.push_back(p);
    else
        sequences_.push(p);
}

void Scheduler::RunDueSequences() {
    const Micros now = Engine::Get().clock().realTime();
    runningSequences_ = true;
    while (!sequences_.empty() && sequences_.top().due <= now) {
        // Copied, since pop() ends the life of the entry that top() refers to.
        PendingSequence p = sequences_.top();
        sequences_.pop();
        auto& promise = p.handle.promise();
        if (promise.hasOwner && ObjectTable::Resolve(promise.owner) == nullptr)
            p.handle.destroy();  // its component is gone: the sequence ends quietly
        else
            p.handle.resume();
    }
    runningSequences_ = false;
    for (auto& p : sequencesAddedWhileRunning_) sequences_.push(p);
    sequencesAddedWhileRunning_.clear();
}

// ---- delayed calls --------------------------------------------------------

std::uint32_t Scheduler::TakeDelayedSlot() {
    if (freeDelayedSlots_.empty()) {
        delayedSlots_.emplace_back();
        return static_cast<std::uint32_t>(delayedSlots_.size() - 1);
    }
    const std::uint32_t slot = freeDelayedSlots_.back();
    freeDelayedSlots_.pop_back();
    return slot;
}

void Scheduler::ReleaseDelayedSlot(std::uint32_t slot) {
    // Drops the work now, so that what it captured is not held until the slot is reused.
    delayedSlots_[slot].call = nullptr;
    freeDelayedSlots_.push_back(slot);
}

void Scheduler::AddDelayedCall(Handle owner, Micros delay, std::function<void()> call) {
    const std::uint32_t slot = TakeDelayedSlot();
    DelayedCall& d = delayedSlots_[slot];
    d.owner = owner;
    // Index 0 means no owner; such a call is neither cancelled by owner nor skipped for a missing
    // one.
    d.hasOwner = owner.index != 0;
    d.cancelled = false;
    d.call = std::move(call);
    delayed_.push_back(DueEntry{Engine::Get().clock().gameTime() + std::max<Micros>(delay, 0), nextDelayedOrder_++, slot});
    std::push_heap(delayed_.begin(), delayed_.end(), DueLater{});
}

void Scheduler::CancelDelayedCalls(Handle owner) {
    for (const DueEntry& e : delayed_) {
        DelayedCall& d = delayedSlots_[e.slot];
        // The entry stays in the heap, since taking one from the middle would upset its order.
        // When due, it gives back its slot without running.
        if (d.hasOwner && d.owner == owner) d.cancelled = true;
    }
}

bool Scheduler::HasDelayedCalls(Handle owner) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const DueEntry& e) {
        const DelayedCall& d = delayedSlots_[e.slot];
        return d.hasOwner && d.owner == owner && !d.cancelled;
    });
}

void Scheduler::RunDueDelayedCalls() {
    if (delayed_.empty()) return;
    const Micros now = Engine::Get().clock().gameTime();
    if (delayed_.front().due > now) return;   // nothing due: most frames
    RunDelayedCallsDueBy(now);
}

void Scheduler::RunDelayedCallsDueBy(Micros now) {
    // The due calls leave the heap first, earliest first: calls they add wait for a later frame,
    // and a cancellation they make reaches only the calls still waiting.
    std::vector<std::uint32_t> due;
    due.swap(dueSlots_);
    // Equal times run in the order they were added: (due 5, order 2), (3, 7) and (5, 1) leave as
    // (3, 7), (5, 1), (5, 2).
    while (!delayed_.empty() && delayed_.front().due <= now) {
        std::pop_heap(delayed_.begin(), delayed_.end(), DueLater{});
        due.push_back(delayed_.back().slot);
        delayed_.pop_back();
    }
    for (const std::uint32_t slot : due) {
        // The work leaves its slot before it runs: what it adds may reuse the slot or move them all.
        DelayedCall& d = delayedSlots_[slot];
        // Judged at each call's own turn, so a call that removes an owner also silences that
        // owner's later calls in the same batch.
        const bool runs = !d.cancelled && !(d.hasOwner && ObjectTable::Resolve(d.owner) == nullptr);
        std::function<void()> call = std::move(d.call);
        ReleaseDelayedSlot(slot);
        if (runs) call();
    }
    due.clear();
    dueSlots_.swap(due);
}

// ---- executor -------------------------------------------------------------

void Scheduler::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
    anyPosted_.store(true, std::memory_order_release);
}

void Scheduler::DrainPosted() {
    // A post that arrives just after this test keeps its flag and is taken by the next drain.
    if (!anyPosted_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postMutex_);
        // The work runs after the lock is released, so it may call Post itself; what it adds waits
        // for the next drain.
        work.swap(posted_);
        anyPosted_.store(false, std::memory_order_relaxed);
    }
    for (auto& w : work) w();
}

// Stopped routines still in the list have not been freed yet, so they are destroyed here too. The
// id counter runs on, which keeps old routine handles from matching new routines.
void Scheduler::Clear() {
    for (auto& s : routines_)
        if (s->handle) s->handle.destroy();
    routines_.clear();
    anyStopped_ = false;
    endOfFrameWaiting_ = false;
    while (!sequences_.empty()) {
        sequences_.top().handle.destroy();
        sequences_.pop();
    }
    for (auto& p : sequencesAddedWhileRunning_) p.handle.destroy();
    sequencesAddedWhileRunning_.clear();
    // Frees the waiting calls' slots one by one: a run in progress still holds the slots of its batch.
    for (const DueEntry& e : delayed_) ReleaseDelayedSlot(e.slot);
    delayed_.clear();
    std::lock_guard lock(postMutex_);
    posted_.clear();
    anyPosted_.store(false, std::memory_order_relaxed);
}

}  // namespace eng
