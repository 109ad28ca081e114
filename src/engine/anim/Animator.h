#pragma once
// Plays an animator controller on an object: the current state's clip writes its
// tracks every frame; triggers, bools, floats and ints pick transitions; events of
// the clip call named handlers on the object. Rules the game's flows rely on:
// showing the object (or enabling the animator) restarts the entry state; hiding it
// clears latched triggers; events at a clip's end always fire, also when a long
// frame jumps past them or a transition leaves the clip before its end.
#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace eng {

// Mixed into a component that receives animation events by name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    void RegisterAnimationEvent(const std::string& function, std::function<void()> call);
    void RegisterAnimationEventWithData(const std::string& function, std::function<void(const AnimationEvent&)> call);
    // True when a handler of that name ran.
    bool HandleAnimationEvent(const AnimationEvent& e);

private:
    std::unordered_map<std::string, std::function<void(const AnimationEvent&)>> handlers_;
};

class Animator final : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;

    explicit Animator(std::shared_ptr<const AnimatorController> c = nullptr) : controller(std::move(c)) {}

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }

    // Jumps to a state at a normalized time.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentStateName() const;
    bool IsInState(const std::string& state) const { return currentStateName() == state; }
    // Time in the current state over its clip's length (keeps growing on loops).
    float normalizedTime() const;

    // Binds a named event to a handler from scene code; skipped once `owner` is gone.
    void AddEventListener(const std::string& function, const Object* owner, std::function<void(const AnimationEvent&)> call);

    // Advances by dt seconds (Update calls it with the frame's time).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    ~Animator() override;

private:
    // The rest of a frame that is not at rest: the pose, the events passed, the transitions.
    void PlayFrame();
    void EnterState(const AnimatorStateData* state, float time);
    void Sample();
    void ApplyTrack(const AnimationTrack& track, float time);
    void FireEvents(float from, float to);
    void FireEndEvents();
    void Dispatch(const AnimationEvent& e);
    bool TryTransitions();
    bool KnowsParameter(const std::string& name, ParameterType type) const;
    const AnimationClip* Clip() const;
    // The current state's clip and the transitions that may leave it, looked up by name once per
    // state entered (the controller's data does not change while animators use it).
    struct Candidate {
        const AnimatorTransition* transition;
        const AnimatorStateData* next;
        std::vector<const AnimatorParameter*> parameters;   // per condition; null: unknown
    };
    struct Resolved {
        const AnimatorController* controller = nullptr;
        const AnimatorStateData* state = nullptr;
        const AnimationClip* clip = nullptr;
        std::vector<Candidate> candidates;   // in the order they are tried
    };
    // Every state met is looked up once while the controller stays the same (it is held here so
    // that what was looked up stays valid); resolved_ is the current state's.
    mutable std::vector<std::unique_ptr<Resolved>> resolvedStates_;
    mutable std::shared_ptr<const AnimatorController> resolvedFor_;
    mutable const Resolved* resolved_ = nullptr;
    const Resolved& Resolve() const {
        if (resolved_ && resolved_->controller == controller.get() && resolved_->state == state_) return *resolved_;
        return ResolveAgain();
    }
    const Resolved& ResolveAgain() const;
    bool ConditionsMet(const Candidate& candidate) const;
    // An animator at rest: the state's pose is written and its events have fired, and no
    // transition could leave it. Frames then only count time, until a parameter changes, the
    // state changes (both clear `valid`), the controller changes, time runs backwards or time
    // reaches the next exit time of a transition.
    struct Rest {
        bool valid = false;
        bool untimed = false;      // no exit time ahead
        const AnimatorController* controller = nullptr;
        float nextExitTime = 0;   // normalized time at which an exit-time transition may pass
        float clipLength = 0;     // of the state's clip (0: normalized time stays 1)
    };
    Rest rest_;
    // At rest with no exit time ahead, an animator leaves the frame loop; its time is counted
    // afterwards from the clock's log of frame steps, frame by frame as Update would have, when
    // it is read or anything wakes the animator.
    bool asleep_ = false;
    bool inUpdate_ = false;
    mutable std::int64_t countedFrame_ = 0;   // the last frame whose step time_ holds
    // Switched off while asleep, it counts no frame after frozenAt_, with the speeds it had then;
    // the frames up to there are counted when its time is asked for or it wakes (a destroyed
    // animator never does).
    bool frozen_ = false;
    std::int64_t frozenAt_ = 0;
    float frozenSpeed_ = 0;
    bool frozenUnscaled_ = false;
    void Sleep();
    void Wake();
    void Freeze();
    // The frame whose step the frame loop has given it, or would have given it by now.
    std::int64_t FrameCountedNow() const;
    void CatchUp() const;
    void CatchUpTo(std::int64_t frame) const;
    static void CatchUpSleepers(std::int64_t finishedFrame);
    // The rest checks a change of parameters or state needs: wake, and look again.
    void NoteChange() {
        if (asleep_) Wake();
        rest_.valid = false;
    }
    void NoteRest();
    bool StillAtRest(float step) const {
        if (!rest_.valid || !(step >= 0.0f) || rest_.controller != controller.get()) return false;
        if (rest_.untimed) return true;
        const float now = rest_.clipLength > 0 ? time_ / rest_.clipLength : 1.0f;   // as normalizedTime()
        return now < rest_.nextExitTime;
    }

    const AnimatorStateData* state_ = nullptr;
    mutable float time_ = 0;          // seconds in the state
    mutable float eventCursor_ = 0;   // events up to here have fired
    std::uint32_t stateEpoch_ = 0;
    std::set<std::string> triggers_;
    std::unordered_map<std::string, float> values_;
    struct Listener {
        std::string function;
        Handle owner;
        bool owned;
        std::function<void(const AnimationEvent&)> call;
    };
    std::vector<Listener> listeners_;
    mutable std::set<std::string> warned_;
};

}  // namespace eng
