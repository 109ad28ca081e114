/*
 * Runs an animator's state machine: a frame adds a scaled step to the state's time, writes the
 * clip's pose, fires the events just passed and then tries the transitions. Once the pose is held
 * and neither events nor exit times lie ahead, the animator leaves the world's update list, and
 * its missed steps are added from the clock's log when its time is asked for or it wakes. Handlers
 * run along the way may enter another state or switch the object off, so stateEpoch_ is compared
 * around them and the old state's work is dropped.
 */
#include "engine/anim/Animator.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/ColorTarget.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {
constexpr float kStartCursor = -1e-6f;   // so events at time 0 fire on the first step
constexpr float kEndSlack = 1e-4f;

// The animators asleep now (they catch up before the clock's log of steps wraps).
std::vector<Animator*>& Sleepers() {
    // Holds raw pointers, so an animator must be taken out before its memory goes.
    static std::vector<Animator*> sleepers;
    return sleepers;
}
}  // namespace

// ---- AnimationEventReceiver ----

void AnimationEventReceiver::RegisterAnimationEvent(const std::string& function, std::function<void()> call) {
    // One handler per name: registering the same name again replaces the earlier one.
    handlers_[function] = [call = std::move(call)](const AnimationEvent&) { call(); };
}

void AnimationEventReceiver::RegisterAnimationEventWithData(const std::string& function,
                                                            std::function<void(const AnimationEvent&)> call) {
    handlers_[function] = std::move(call);
}

bool AnimationEventReceiver::HandleAnimationEvent(const AnimationEvent& e) {
    auto it = handlers_.find(e.function);
    if (it == handlers_.end()) return false;
    // Called through a copy, so a handler may register its own name anew while it runs.
    auto call = it->second;
    call(e);
    return true;
}

// ---- Animator: parameters ----

bool Animator::KnowsParameter(const std::string& name, ParameterType type) const {
    const AnimatorParameter* p = controller ? controller->FindParameter(name) : nullptr;
    if (p && p->type == type) return true;
    // One warning per name, whatever kind was asked for; later failures for that name are silent.
    if (warned_.insert(name).second)
        LogWarning("Animator on '" + (gameObject() ? gameObject()->name : std::string()) + "': no parameter '" + name +
                   "' of that kind");
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    // A trigger set while switched off is dropped without a warning, in line with OnDisable, which
    // clears the pending ones.
    if (!isActiveAndEnabled() || !KnowsParameter(name, ParameterType::Trigger)) return;
    triggers_.insert(name);
    NoteChange();   // a parameter changed: the transitions are looked at again
}

void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
    NoteChange();   // a parameter changed: the transitions are looked at again
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!KnowsParameter(name, ParameterType::Bool)) return;
    values_[name] = value ? 1.0f : 0.0f;
    NoteChange();   // a parameter changed: the transitions are looked at again
}

bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }

void Animator::SetFloat(const std::string& name, float value) {
    if (!KnowsParameter(name, ParameterType::Float)) return;
    values_[name] = value;
    NoteChange();   // a parameter changed: the transitions are looked at again
}

float Animator::GetFloat(const std::string& name) const {
    // The value set last wins, then the parameter's default, then 0. The parameter's kind is not
    // checked here, which lets GetBool and GetInteger share this lookup.
    if (auto it = values_.find(name); it != values_.end()) return it->second;
    const AnimatorParameter* p = controller ? controller->FindParameter(name) : nullptr;
    return p ? p->defaultValue : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (!KnowsParameter(name, ParameterType::Int)) return;
    // Values are kept as floats, so integers are exact only up to 16777216; 16777217 is stored as
    // 16777216.
    values_[name] = static_cast<float>(value);
    NoteChange();   // a parameter changed: the transitions are looked at again
}

int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }

// ---- Animator: states ----

const AnimationClip* Animator::Clip() const { return Resolve().clip; }

// Looks up the clip and the possible transitions of the current state once and keeps them per
// state, so frames need no search by name.
const Animator::Resolved& Animator::ResolveAgain() const {
    if (resolvedFor_ != controller) {   // another controller: what was looked up belongs to the old one
        resolvedStates_.clear();
        resolvedFor_ = controller;
    }
    for (const auto& known : resolvedStates_)
        if (known->state == state_) return *(resolved_ = known.get());
    // Entries are held by pointer so their addresses stay put while the vector grows; resolved_
    // points at one of them.
    resolvedStates_.push_back(std::make_unique<Resolved>());
    Resolved& fresh = *resolvedStates_.back();
    resolved_ = &fresh;
    fresh.controller = controller.get();
    fresh.state = state_;
    // With no state or controller the entry stays empty: no clip and no candidates.
    if (!state_ || !controller) return fresh;
    if (!state_->clip.empty()) fresh.clip = controller->FindClip(state_->clip);
    // Transitions from any state first, then those from this one, each in the controller's order.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : controller->transitions) {
            const bool any = t.from == "Any";
            if (pass == 0 ? !any : (any || t.from != state_->name)) continue;
            // A transition from any state into the current one is left out; otherwise it would
            // restart the state for as long as its conditions held.
            if (any && t.to == state_->name) continue;
            if (t.conditions.empty() && !t.hasExitTime) continue;
            // The next state may be null when the name is unknown; TryTransitions passes over such
            // a candidate.
            Candidate candidate{&t, controller->FindState(t.to), {}};
            // Parameters run parallel to the conditions, index by index, with null for an unknown
            // name; ConditionsMet relies on both.
            for (const auto& c : t.conditions) candidate.parameters.push_back(controller->FindParameter(c.parameter));
            fresh.candidates.push_back(std::move(candidate));
        }
    return fresh;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state_ ? state_->name : none;
}

float Animator::normalizedTime() const {
    // Asleep, time_ is behind until the missed steps are added.
    if (asleep_) CatchUp();
    const AnimationClip* clip = Clip();
    // Not wrapped for loops: 5 seconds into a 2 second clip gives 2.5. Without a clip the result
    // is 1, so exit times up to 1 count as reached.
    return clip && clip->length > 0 ? time_ / clip->length : 1.0f;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorStateData* s = controller ? controller->FindState(state) : nullptr;
    if (!s) {
        LogWarning("Animator: no state '" + state + "'");
        return;
    }
    const AnimationClip* clip = controller->FindClip(s->clip);
    // Starting at 0.5 in a 2 second clip sets the time to 1 second; a state without a clip starts
    // at 0.
    EnterState(s, clip ? normalizedTime * clip->length : 0.0f);
}

void Animator::EnterState(const AnimatorStateData* state, float time) {
    // Must come before state_ changes, because catching up scales the missed steps by the old
    // state's speed.
    if (asleep_) Wake();
    state_ = state;
    time_ = std::max(0.0f, time);
    // Starting partway, events at or before the start time do not fire; starting at 0, an event at
    // 0 still does.
    eventCursor_ = time_ > 0 ? time_ : kStartCursor;
    // Raised even when the same state is entered again, so callers further up the stack notice the
    // restart and stop.
    ++stateEpoch_;
    rest_.valid = false;
    Sample();
}

void Animator::OnEnable() {
    if (asleep_) Wake();   // switched off asleep: it counts its frames up to then
    if (!controller) return;
    const AnimatorStateData* entry = controller->FindState(controller->entryState);
    // An entry name that matches nothing falls back to the first state. Each enabling starts over
    // from the entry state, while set parameter values are kept.
    if (!entry && !controller->states.empty()) entry = &controller->states.front();
    if (entry) EnterState(entry, 0.0f);
}

void Animator::OnDisable() {
    triggers_.clear();
    // A parameter changed: the transitions are looked at again. Asleep, it stops counting here
    // without counting the frames it slept through (destroyed, nobody will ask).
    if (asleep_) Freeze();
    rest_.valid = false;
}

void Animator::Update() {
    const Clock& clock = Engine::Get().clock();
    // NoteRest puts the animator to sleep only while this is set, since the log it catches up from
    // holds the clock's steps and not a step passed to Advance elsewhere.
    inUpdate_ = true;
    Advance(unscaledTime ? clock.realDeltaSeconds() : clock.gameDeltaSeconds());
    inUpdate_ = false;
}

void Animator::OnDestroy() {
    if (asleep_) Freeze();   // it leaves the sleepers when it is freed
}

Animator::~Animator() {
    // CatchUpSleepers would otherwise follow a dangling pointer.
    if (asleep_) std::erase(Sleepers(), this);
}

void Animator::Sleep() {
    Clock& clock = Engine::Get().clock();
    asleep_ = true;
    // This frame's step is already in time_, so catching up begins with the next frame.
    countedFrame_ = clock.frameCount();
    Sleepers().push_back(this);
    clock.catchUpLogReaders = &Animator::CatchUpSleepers;
    Engine::Get().world().SleepUpdates(this);
}

void Animator::Freeze() {
    // The first freeze holds: when OnDestroy follows OnDisable, the frame and speeds noted at the
    // switch-off stay.
    if (frozen_) return;
    frozen_ = true;
    frozenAt_ = FrameCountedNow();
    // Copied so that changes made to the speed while switched off do not alter frames slept
    // through before.
    frozenSpeed_ = speed;
    frozenUnscaled_ = unscaledTime;
}

void Animator::Wake() {
    // Comes before the flags are cleared, because CatchUpTo needs frozen_ to stop at frozenAt_ and
    // use the frozen speeds.
    CatchUp();
    asleep_ = false;
    frozen_ = false;
    std::erase(Sleepers(), this);
    Engine::Get().world().WakeUpdates(this);
}

// Gives the last frame whose step this animator would have received had it stayed awake. In frame
// 10, a call from an event handler or from a component updated before this one gives 9; a call
// from one updated after it gives 10. Without this, waking ahead of the running pass would count
// frame 10 twice, once from the log and once in Update.
std::int64_t Animator::FrameCountedNow() const {
    Engine& engine = Engine::Get();
    std::int64_t frame = engine.clock().frameCount();
    const FramePhase phase = engine.phase();
    const bool beforeUpdates = phase == FramePhase::Events || phase == FramePhase::Fixed ||
                               phase == FramePhase::Timers || phase == FramePhase::Posted;
    if (beforeUpdates || (phase == FramePhase::Update && engine.world().UpdatePassStillToReach(this))) --frame;
    return frame;
}

// Up to the frame whose step the frame loop has given it, or would have given it by now.
void Animator::CatchUp() const { CatchUpTo(FrameCountedNow()); }

// The rest frames it slept through, each as Advance counts one.
void Animator::CatchUpTo(std::int64_t frame) const {
    const Clock& clock = Engine::Get().clock();
    // A frozen animator counts no frames past its switch-off.
    if (frozen_) frame = std::min(frame, frozenAt_);
    if (frame <= countedFrame_ || !state_) {
        countedFrame_ = std::min(countedFrame_, frame);
        return;
    }
    // The sum in a local, the speeds read once: the same additions in the same order, without a
    // store and three loads per frame.
    const float animatorSpeed = frozen_ ? frozenSpeed_ : speed;
    const float stateSpeed = state_->speed;
    float time = time_;
    if (frozen_ ? frozenUnscaled_ : unscaledTime) {
        // With frame 10 counted and 13 wanted, this adds steps 11, 12 and 13. The factors are
        // multiplied in the same order as in Advance, so rounding agrees with an animator that
        // stayed awake.
        for (std::int64_t f = countedFrame_ + 1; f <= frame; ++f) time += clock.LoggedRealStep(f) * animatorSpeed * stateSpeed;
    } else {
        for (std::int64_t f = countedFrame_ + 1; f <= frame; ++f) time += clock.LoggedGameStep(f) * animatorSpeed * stateSpeed;
    }
    time_ = time;
    // No event was left to fire when it fell asleep, so the cursor simply follows the time.
    eventCursor_ = std::max(eventCursor_, time_);
    countedFrame_ = frame;
}

void Animator::CatchUpSleepers(std::int64_t finishedFrame) {
    // Brings the times up to date but wakes nobody, so the list does not change during the loop.
    for (Animator* a : Sleepers()) a->CatchUpTo(finishedFrame);
}

void Animator::Advance(float dt) {
    // The missed frames must be in time_ before this step is added.
    if (asleep_) Wake();
    if (!state_ || !controller) return;
    const float step = dt * speed * state_->speed;
    time_ += step;
    if (StillAtRest(step)) {
        // At rest only the time and the event cursor move; pose, events and transitions are
        // skipped.
        eventCursor_ = std::max(eventCursor_, time_);
        return;
    }
    PlayFrame();
}

// Kept out of Advance so a frame at rest stays a few instructions.
[[gnu::noinline]] void Animator::PlayFrame() {
    const std::uint32_t epoch = stateEpoch_;
    rest_.valid = false;
    // The pose is written before events fire, so receivers see the object as it stands at the new
    // time.
    Sample();
    // An Active track can switch off the animator's own object, or a handler can enter another
    // state; the rest of this frame then no longer applies.
    if (!isActiveAndEnabled() || epoch != stateEpoch_) return;
    FireEvents(eventCursor_, time_);
    if (!isActiveAndEnabled() || epoch != stateEpoch_) return;
    // Moved only after the events have fired, since FireEvents reads it as its start. It never
    // goes back here, so running backwards does not fire events again.
    eventCursor_ = std::max(eventCursor_, time_);
    if (!TryTransitions()) NoteRest();
}

// At rest when the pose just written is the clip's last (or there is none), no event is left
// to fire, and no transition passed; the next exit time still ahead is kept.
void Animator::NoteRest() {
    const Resolved& resolved = Resolve();
    const AnimationClip* clip = resolved.clip;
    // A looping clip never ends, so one with tracks or events never comes to rest.
    const bool ended = clip && !clip->loop && clip->length > 0 && time_ >= clip->length;
    const bool poseHeld = !clip || clip->tracks.empty() || ended;
    const bool eventsDone = !clip || clip->events.empty() || (ended && eventCursor_ >= clip->length);
    if (!poseHeld || !eventsDone) return;
    const float now = normalizedTime();
    // Exit times already passed need no watching: those transitions failed on their conditions or
    // target, and a changed parameter calls NoteChange. At 1.2, with exits at 0.9 and 2.0, only
    // 2.0 is kept, and the animator rests but stays awake to meet it.
    float nextExit = std::numeric_limits<float>::infinity();
    for (const Candidate& candidate : resolved.candidates)
        if (candidate.transition->hasExitTime && candidate.transition->exitTime > now)
            nextExit = std::min(nextExit, candidate.transition->exitTime);
    rest_ = Rest{true, std::isinf(nextExit), controller.get(), nextExit, clip && clip->length > 0 ? clip->length : 0.0f};
    // Asleep, frames count time only: that needs steps that never go back (speeds >= 0).
    const float speeds = speed * state_->speed;
    if (rest_.untimed && inUpdate_ && std::isfinite(speeds) && speeds >= 0.0f) Sleep();
}

// ---- Animator: sampling ----

void Animator::Sample() {
    const AnimationClip* clip = Clip();
    if (!clip || clip->tracks.empty()) return;
    float t = time_;
    // At 5 seconds in a 2 second clip, a loop samples at 1 and a clip that does not loop holds at
    // 2. A length of 0 leaves the time as it is.
    if (clip->length > 0) t = clip->loop ? std::fmod(time_, clip->length) : std::min(time_, clip->length);
    const std::uint32_t epoch = stateEpoch_;
    for (const auto& track : clip->tracks) {
        ApplyTrack(track, t);
        // Switching an object on or off can run handlers; after a state change, writing the
        // remaining tracks would spoil the new state's pose.
        if (epoch != stateEpoch_ || !gameObject()->IsAlive()) return;
    }
}

void Animator::ApplyTrack(const AnimationTrack& track, float time) {
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    // A track whose path finds no child is passed over without a warning.
    if (!target) return;
    const glm::vec4 v = track.Sample(time);
    GameObject* go = target->gameObject();
    switch (track.property) {
        case TrackProperty::LocalPosition: target->SetLocalPosition(glm::vec3(v)); break;
        case TrackProperty::LocalScale: target->SetLocalScale(glm::vec3(v)); break;
        case TrackProperty::LocalEulerAngles: target->SetLocalEulerAngles(glm::vec3(v)); break;
        case TrackProperty::Color:
            if (auto* c = go->GetComponent<ColorTarget>()) c->SetColor(Color(v.r, v.g, v.b, v.a));
            break;
        case TrackProperty::Alpha:
            // A CanvasGroup takes the alpha ahead of a ColorTarget on the same object.
            if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = v.x;
            else if (auto* c = go->GetComponent<ColorTarget>()) c->SetAlpha(v.x);
            break;
        case TrackProperty::Active:
            // Above 0.5 is on, and exactly 0.5 is off.
            if (go->activeSelf() != (v.x > 0.5f)) go->SetActive(v.x > 0.5f);
            break;
    }
}

// ---- Animator: events ----

void Animator::AddEventListener(const std::string& function, const Object* owner,
                                std::function<void(const AnimationEvent&)> call) {
    // With an owner, the listener is skipped once the owner's handle no longer resolves; without
    // one it stays in force.
    listeners_.push_back({function, owner ? owner->handle() : Handle{}, owner != nullptr, std::move(call)});
}

void Animator::Dispatch(const AnimationEvent& e) {
    bool handled = false;
    // Goes through a copy, because a listener may add others; those first hear the next event.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        if (l.function != e.function || (l.owned && !ObjectTable::Resolve(l.owner))) continue;
        l.call(e);
        handled = true;
    }
    // Receivers on the object, in component order.
    std::vector<Ref<Component>> receivers;
    // Collected before any is called, since a receiver may add or destroy components; one gone by
    // its turn is skipped.
    for (auto& c : gameObject()->components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    // The call stands left of the ||, so later receivers still get the event after an earlier one
    // handled it.
    for (auto& r : receivers)
        if (Component* c = r.Get()) handled = dynamic_cast<AnimationEventReceiver*>(c)->HandleAnimationEvent(e) || handled;
    // The prefix keeps event names apart from parameter names in warned_.
    if (!handled && warned_.insert("event:" + e.function).second)
        LogWarning("Animator on '" + gameObject()->name + "': animation event '" + e.function + "' has no receiver");
}

// Fires events in the span after from, up to and including to, so consecutive frames neither miss
// nor repeat one. Within a pass they go in list order, not sorted by time.
void Animator::FireEvents(float from, float to) {
    const AnimationClip* clip = Clip();
    if (!clip || clip->events.empty() || to <= from) return;
    const float len = clip->length;
    const std::uint32_t epoch = stateEpoch_;
    auto fire = [&](const AnimationEvent& e) {
        Dispatch(e);
        return isActiveAndEnabled() && epoch == stateEpoch_;
    };
    if (!clip->loop || len <= 0) {
        const float end = len > 0 ? std::min(to, len) : to;
        for (const auto& e : clip->events) {
            // An event placed past the end fires at the end: at 1.2 in a clip of length 1, it
            // fires at 1.
            const float at = len > 0 ? std::min(e.time, len) : e.time;
            if (at > from && at <= end && !fire(e)) return;
        }
        return;
    }
    // With length 2, from 3.5 and to 4.5, cycles 1 and 2 are searched: an event at 0.25 falls at
    // 2.25 and 4.25, and only the second fires. Raising from to 0 keeps the start cursor, just
    // below 0, from giving cycle -1.
    const int first = static_cast<int>(std::floor(std::max(from, 0.0f) / len));
    const int last = static_cast<int>(std::floor(to / len));
    for (int cycle = first; cycle <= last; ++cycle)
        for (const auto& e : clip->events) {
            const float at = static_cast<float>(cycle) * len + std::min(e.time, len);
            if (at > from && at <= to && !fire(e)) return;
        }
}

// Lets events at the very end fire when a transition leaves the state early. Leaving a clip of
// length 1 at 0.95 still fires an event at 1, but not one at 0.97.
void Animator::FireEndEvents() {
    const AnimationClip* clip = Clip();
    if (!clip || clip->loop) return;
    const std::uint32_t epoch = stateEpoch_;
    for (const auto& e : clip->events) {
        const float at = std::min(e.time, clip->length);
        // The cursor check keeps an end event that already fired from firing twice.
        if (at >= clip->length - kEndSlack && at > eventCursor_) {
            Dispatch(e);
            if (!isActiveAndEnabled() || epoch != stateEpoch_) return;
        }
    }
    eventCursor_ = std::max(eventCursor_, clip->length);
}

// ---- Animator: transitions ----

bool Animator::ConditionsMet(const Candidate& candidate) const {
    // All conditions must hold; an empty list passes, leaving the exit time alone to decide.
    const auto& conditions = candidate.transition->conditions;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const TransitionCondition& c = conditions[i];
        const AnimatorParameter* p = candidate.parameters[i];
        // A condition on an unknown parameter fails, whatever its mode.
        if (!p) return false;
        float v = 0.0f;
        if (p->type == ParameterType::Trigger) {
            v = !triggers_.empty() && triggers_.count(c.parameter) ? 1.0f : 0.0f;
        } else {
            const auto it = values_.find(c.parameter);
            v = it != values_.end() ? it->second : p->defaultValue;
        }
        switch (c.mode) {
            case ConditionMode::If: if (v == 0) return false; break;
            case ConditionMode::IfNot: if (v != 0) return false; break;
            // Written as a negated comparison so that a NaN value fails the condition.
            case ConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case ConditionMode::Less: if (!(v < c.threshold)) return false; break;
            case ConditionMode::Equals: if (v != c.threshold) return false; break;
            case ConditionMode::NotEqual: if (v == c.threshold) return false; break;
        }
    }
    return true;
}

bool Animator::TryTransitions() {
    const Resolved& resolved = Resolve();
    for (const Candidate& candidate : resolved.candidates) {
        const AnimatorTransition& t = *candidate.transition;
        // The time is not wrapped, so an exit time of 0.9 on a loop stays reached in later rounds.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        if (!ConditionsMet(candidate)) continue;
        const AnimatorStateData* next = candidate.next;
        // Checked before triggers are erased, so a transition that leads nowhere uses none up.
        if (!next) continue;
        // Erased ahead of the end events, so a trigger set by one of their handlers is kept for
        // the next state.
        for (const auto& c : t.conditions) triggers_.erase(c.parameter);
        const std::uint32_t epoch = stateEpoch_;
        FireEndEvents();
        // An end event has already changed the state or switched the animator off, and that takes
        // precedence. True tells PlayFrame not to note a rest.
        if (!isActiveAndEnabled() || epoch != stateEpoch_) return true;
        EnterState(next, 0.0f);
        return true;
    }
    return false;
}

}  // namespace eng
