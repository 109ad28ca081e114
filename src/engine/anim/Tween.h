#pragma once
// Tweens: values driven from a start to an end over a duration on the game clock,
// with a delay, an easing curve, loops and callbacks. A tween with a target dies
// with it (silently, no completion). Tweens are shared objects owned by the tween
// manager while they run; the factories (Tweens.h) hand back a shared pointer so
// calls chain: DOMove(t, p, 0.7f)->SetEase(Ease::OutBack).OnComplete(...).
// Start values are read when the tween first runs, after its delay.
#include "engine/Object.h"
#include "engine/Records.h"
#include "engine/Time.h"
#include "engine/anim/Easing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

enum class LoopType { Restart, Yoyo };

class TweenSequence;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; return *this; }
    // loops: total plays (-1 = forever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(const Object* target);
    Tween& SetUpdate(bool unscaledTime) { unscaled_ = unscaledTime; return *this; }
    Tween& SetRelative(bool relative = true) { relative_ = relative; return *this; }
    Tween& OnComplete(std::function<void()> call) { onComplete_ = std::move(call); return *this; }
    Tween& OnUpdate(std::function<void()> call) { onUpdate_ = std::move(call); return *this; }
    Tween& OnKill(std::function<void()> call) { onKill_ = std::move(call); return *this; }

    // Stops the tween; with complete, it first jumps to its end (callbacks fire).
    void Kill(bool complete = false);
    void Complete();
    // Plays a running tween again from the start, reading its start value anew; during a frame's
    // pass it waits for the next one, like a new tween. A relative tween keeps the end it reached.
    void Restart();
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_; }
    bool IsComplete() const { return completed_; }
    float duration() const { return duration_; }
    // One play's length times the loops (infinite loops: one play).
    float FullDuration() const;
    float Elapsed() const { return elapsed_; }
    Ease ease() const { return ease_; }

    // True when the target (if any) is gone.
    bool TargetDead() const { return hasTarget_ && ObjectTable::Resolve(target_) == nullptr; }
    // The same, for Apply: the manager's step has just found the target alive and no outside
    // code (start-up, callbacks) has run since, so there is nothing to look up again.
    bool TargetGoneForApply() const { return !targetSeenAlive_ && TargetDead(); }
    bool HasTarget(const Object* target) const;

    // Advances by dt microseconds of the engine clock; returns true when the tween has finished.
    bool Advance(Micros dt);
    bool unscaled() const { return unscaled_; }

protected:
    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    // Reads start values (first run after the delay).
    virtual void Startup() {}
    // Applies the eased progress of one play (0 start, 1 end; may overshoot).
    virtual void Apply(float eased, float raw) = 0;
    // Moves to a position (seconds from the end of the delay); fires callbacks on completion.
    void GotoPosition(float position);
    // Called by a sequence for a reset between loops.
    virtual void Rewind();

    float duration_;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool unscaled_ = false;
    bool playing_ = true;
    bool killed_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool inSequence_ = false;
    Micros delayElapsed_ = 0;
    Micros elapsedUs_ = 0;
    float elapsed_ = 0;
    int lastLoop_ = 0;
    bool hasTarget_ = false;
    bool targetSeenAlive_ = false;   // set by the manager for one step, dropped before outside code runs
    Handle target_{};
    std::uint64_t restartedInPass_ = 0;   // the frame pass it was restarted in (0: none)
    std::function<void()> onComplete_, onUpdate_, onKill_;

    friend class TweenSequence;
    friend class TweenManager;
};

using TweenPtr = std::shared_ptr<Tween>;

template <class T>
T LerpValue(const T& a, const T& b, float t) { return a + (b - a) * t; }
template <class T>
T AddValue(const T& a, const T& b) { return a + b; }
inline Color LerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color AddValue(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A tween of one value reached through a getter and a setter.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }
    // Overrides the start value (From-style tweens).
    ValueTween& From(T start) { start_ = start; fromSet_ = true; return *this; }

protected:
    void Startup() override {
        if (!fromSet_) start_ = getter_();
        if (relative_) {
            end_ = AddValue(start_, end_);
            relative_ = false;
        }
    }
    void Apply(float eased, float /*raw*/) override {
        if (TargetGoneForApply()) return;
        setter_(LerpValue(start_, end_, eased));
    }
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{};
    T end_;
    bool fromSet_ = false;
};

// A timeline of tweens and callbacks: Append runs after what is there, Join with the
// last appended item, Insert at a time. Its children are driven by it alone.
class TweenSequence : public Tween {
public:
    TweenSequence() : Tween(0) { ease_ = Ease::Linear; }
    TweenSequence& Append(const TweenPtr& tween);
    TweenSequence& Join(const TweenPtr& tween);
    TweenSequence& Insert(float at, const TweenPtr& tween);
    // The same, for a tween reached through a chain of setters.
    TweenSequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    TweenSequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    TweenSequence& Insert(float at, Tween& tween) { return Insert(at, tween.shared_from_this()); }
    TweenSequence& AppendCallback(std::function<void()> call);
    TweenSequence& InsertCallback(float at, std::function<void()> call);
    TweenSequence& AppendInterval(float seconds);

protected:
    void Apply(float eased, float raw) override;
    void Rewind() override;

private:
    struct Item {
        float start = 0;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void Add(float at, TweenPtr tween);
    std::vector<Item> items_;
    float lastStart_ = 0;
    float time_ = -1;   // last applied timeline time
};

using SequencePtr = std::shared_ptr<TweenSequence>;

// The running tweens, advanced once per frame by a hidden engine object.
class TweenManager {
public:
    static void Add(const TweenPtr& tween);
    static void Update(Micros scaledDelta, Micros unscaledDelta);
    // Kills the running tweens whose target is `target`, but `spare`; returns how many.
    static int Kill(const Object* target, bool complete = false, const Tween* spare = nullptr);
    static void KillAll(bool complete = false);
    static int PlayingCount();
    // Entries in the running list (killed ones stay until the next sweep).
    static std::size_t RunningCount();
    static void Clear();

private:
    static std::vector<TweenPtr>& Running();
    static void EnsureDriver();
};

}  // namespace eng
