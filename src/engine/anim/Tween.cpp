#include "engine/anim/Tween.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <iterator>
#include <limits>

namespace eng {

namespace {
// Grows whenever a tween is killed or taken into a sequence: the running list holds such a
// tween only when it grew since the list was last swept.
std::uint64_t& LeavingCount() {
    static std::uint64_t count = 0;
    return count;
}

// Numbers the manager's passes; non-zero while one runs.
std::uint64_t& PassNumber() {
    static std::uint64_t number = 0;
    return number;
}
std::uint64_t& CurrentPass() {
    static std::uint64_t pass = 0;
    return pass;
}
}  // namespace

// ---- Tween ----

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    hasTarget_ = target != nullptr;
    target_ = target ? target->handle() : Handle{};
    return *this;
}

bool Tween::HasTarget(const Object* target) const {
    return hasTarget_ && target && target_ == target->handle();
}

float Tween::FullDuration() const { return loops_ < 0 ? duration_ : duration_ * static_cast<float>(loops_); }

bool Tween::Advance(Micros dt) {
    if (killed_) return true;
    if (!playing_ || completed_) return completed_;
    // Integer time, so a 0.3 s tween ends on exactly the 18th frame at 60 Hz.
    if (delay_ > 0) {   // without a delay there is nothing to wait for
        const Micros delay = SecondsToMicros(delay_);
        if (delayElapsed_ < delay) {
            delayElapsed_ += dt;
            if (delayElapsed_ < delay) return false;
            dt = delayElapsed_ - delay;
        }
    }
    elapsedUs_ += dt;
    const float full = FullDuration();
    const bool done = loops_ >= 0 && elapsedUs_ >= SecondsToMicros(full);
    elapsed_ = done ? full : static_cast<float>(static_cast<double>(elapsedUs_) / 1e6);
    GotoPosition(elapsed_);
    return completed_;
}

void Tween::GotoPosition(float position) {
    if (completed_) return;
    if (!started_) {
        started_ = true;
        targetSeenAlive_ = false;   // start-up may read through outside code
        Startup();
    }
    const bool finite = loops_ >= 0;
    bool finished = false;
    int loop = 0;
    float local = 0;
    if (duration_ <= 0) {
        finished = finite;
        loop = finite ? loops_ - 1 : 0;
        local = 1;
    } else if (finite && position >= FullDuration()) {
        finished = true;
        loop = loops_ - 1;
        local = duration_;
    } else {
        const float plays = position / duration_;
        loop = plays >= 0.0f && plays < 1.0f ? 0 : static_cast<int>(std::floor(plays));   // the first play: no floor
        local = position - static_cast<float>(loop) * duration_;
    }
    if (loop != lastLoop_) {
        if (loopType_ == LoopType::Restart) Rewind();
        lastLoop_ = loop;
    }
    float raw = duration_ > 0 ? std::clamp(local / duration_, 0.0f, 1.0f) : 1.0f;
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) raw = 1 - raw;
    Apply(Evaluate(ease_, raw), raw);
    targetSeenAlive_ = false;   // the callbacks below may destroy the target
    if (onUpdate_) onUpdate_();
    if (finished) {
        completed_ = true;
        if (onComplete_) {
            auto call = onComplete_;   // the callback may kill or replace this tween
            call();
        }
    }
}

void Tween::Rewind() {
    completed_ = false;
    if (started_) Apply(Evaluate(ease_, 0), 0);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) Complete();
    killed_ = true;
    ++LeavingCount();
    if (onKill_) {
        auto call = onKill_;
        call();
    }
}

void Tween::Restart() {
    if (killed_) return;
    started_ = false;
    completed_ = false;
    playing_ = true;
    delayElapsed_ = 0;
    elapsedUs_ = 0;
    elapsed_ = 0;
    lastLoop_ = 0;
    restartedInPass_ = CurrentPass();
}

void Tween::Complete() {
    if (killed_ || completed_) return;
    delayElapsed_ = SecondsToMicros(delay_);
    if (loops_ < 0) {
        // An endless tween has no end: show the end of the current play.
        if (!started_) {
            started_ = true;
            Startup();
        }
        Apply(Evaluate(ease_, 1), 1);
        return;
    }
    elapsed_ = FullDuration();
    GotoPosition(elapsed_);
}

// ---- TweenSequence ----

void TweenSequence::Add(float at, TweenPtr tween) {
    if (!tween) return;
    tween->inSequence_ = true;
    ++LeavingCount();
    const float end = at + tween->delay_ + tween->FullDuration();
    duration_ = std::max(duration_, end);
    items_.push_back(Item{at, std::move(tween), nullptr, false});
}

TweenSequence& TweenSequence::Append(const TweenPtr& tween) {
    lastStart_ = duration_;
    Add(duration_, tween);
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenPtr& tween) {
    Add(lastStart_, tween);
    return *this;
}

TweenSequence& TweenSequence::Insert(float at, const TweenPtr& tween) {
    Add(std::max(0.0f, at), tween);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> call) {
    return InsertCallback(duration_, std::move(call));
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> call) {
    items_.push_back(Item{std::max(0.0f, at), nullptr, std::move(call), false});
    duration_ = std::max(duration_, at);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    lastStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
    return *this;
}

void TweenSequence::Apply(float eased, float /*raw*/) {
    const float t = eased * duration_;
    time_ = t;
    // Items are visited by index: a callback may append more.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (killed_) return;
        Item& item = items_[i];
        if (t < item.start) continue;
        if (item.callback) {
            if (!item.fired) {
                item.fired = true;
                auto call = item.callback;
                call();
            }
            continue;
        }
        Tween& child = *item.tween;
        if (child.killed_ || child.completed_ || child.TargetDead()) continue;
        const float local = t - item.start - child.delay_;
        if (local < 0) continue;
        child.GotoPosition(std::min(local, child.FullDuration()));
    }
}

void TweenSequence::Rewind() {
    completed_ = false;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->fired = false;
        if (it->tween && it->tween->started_ && !it->tween->killed_) {
            it->tween->lastLoop_ = 0;
            it->tween->Rewind();
        }
    }
    time_ = -1;
}

// ---- TweenManager ----

namespace {

// Advances the running tweens on every frame; with none running it sleeps until one is added.
class TweenDriver final : public Component {
public:
    void Update() override {
        auto& clock = Engine::Get().clock();
        TweenManager::Update(clock.gameDelta(), clock.realDelta());
        if (TweenManager::RunningCount() == 0)
            Engine::Get().world().SleepUpdates(this);
    }
    void OnDestroy() override { TweenManager::Clear(); }
};

Ref<GameObject>& DriverObject() {
    static Ref<GameObject> driver;
    return driver;
}
Ref<TweenDriver>& Driver() {
    static Ref<TweenDriver> driver;
    return driver;
}

// While a pass over the running tweens is under way it holds plain pointers into the list,
// so tweens the list lets go of meanwhile (a callback clears it) are kept here until it ends.
struct UpdatePass {
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
    static std::vector<TweenPtr>& Held() {
        static std::vector<TweenPtr> held;
        return held;
    }
    UpdatePass() { ++Depth(); }
    ~UpdatePass() {
        if (--Depth() > 0) return;
        if (Held().empty()) return;   // nothing was cleared during the pass (the usual case)
        ReleaseHeld();
    }
    // Out of line: the pass's end pays for the release only when a clear parked tweens.
    [[gnu::noinline]] static void ReleaseHeld() {
        std::vector<TweenPtr> released;
        released.swap(Held());
    }
    UpdatePass(const UpdatePass&) = delete;
    UpdatePass& operator=(const UpdatePass&) = delete;
};

}  // namespace

std::vector<TweenPtr>& TweenManager::Running() {
    static std::vector<TweenPtr> running;
    return running;
}

void TweenManager::EnsureDriver() {
    if (DriverObject()) return;
    Clear();   // a new world: whatever ran before belongs to a reset engine
    GameObject* go = GameObject::Create("[Tweens]");
    Driver() = go->AddComponent<TweenDriver>();
    DontDestroyOnLoad(go);
    DriverObject() = go;
}

void TweenManager::Add(const TweenPtr& tween) {
    if (!tween) return;
    EnsureDriver();
    Running().push_back(tween);
    if (TweenDriver* driver = Driver().Get()) Engine::Get().world().WakeUpdates(driver);
}

std::size_t TweenManager::RunningCount() { return Running().size(); }

// Flattened: a step of a running tween (Advance, GotoPosition) is taken inside the pass's loop,
// without the calls and their register saves; the same operations in the same order.
[[gnu::flatten]] void TweenManager::Update(Micros scaledDelta, Micros unscaledDelta) {
    auto& running = Running();
    {
        const UpdatePass pass;
        const std::uint64_t outerPass = CurrentPass();
        CurrentPass() = ++PassNumber();
        const std::uint64_t thisPass = CurrentPass();
        // Tweens added or restarted during this pass start on the next one.
        const std::size_t n = running.size();
        for (std::size_t i = 0; i < n && i < running.size(); ++i) {
            Tween* tween = running[i].get();
            if (tween->killed_ || tween->inSequence_ || tween->restartedInPass_ == thisPass) continue;
            if (tween->TargetDead()) {
                tween->killed_ = true;
                ++LeavingCount();
                continue;
            }
            tween->targetSeenAlive_ = true;
            const bool finished = tween->Advance(tween->unscaled_ ? unscaledDelta : scaledDelta);
            tween->targetSeenAlive_ = false;
            if (finished && !tween->killed_) tween->Kill(false);
        }
        CurrentPass() = outerPass;
    }
    // Only the outermost pass sweeps: an inner one would move the tweens under the outer one.
    static std::uint64_t sweptAt = 0;
    if (UpdatePass::Depth() > 0 || LeavingCount() == sweptAt) return;
    sweptAt = LeavingCount();
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](const TweenPtr& t) { return t->killed_ || t->inSequence_; }),
                  running.end());
}

int TweenManager::Kill(const Object* target, bool complete, const Tween* spare) {
    int count = 0;
    auto& running = Running();
    // By index, holding each tween while it is killed: its callbacks may add tweens (which
    // are not killed here) or let the list go.
    const std::size_t n = running.size();
    for (std::size_t i = 0; i < n && i < running.size(); ++i) {
        if (running[i]->killed_ || running[i]->inSequence_ || running[i].get() == spare ||
            !running[i]->HasTarget(target))
            continue;
        TweenPtr tween = running[i];
        tween->Kill(complete);
        ++count;
    }
    return count;
}

void TweenManager::KillAll(bool complete) {
    auto running = Running();
    for (auto& t : running)
        if (!t->inSequence_) t->Kill(complete);
}

int TweenManager::PlayingCount() {
    int count = 0;
    for (auto& t : Running())
        if (t->IsPlaying() && !t->inSequence_) ++count;
    return count;
}

void TweenManager::Clear() {
    auto& running = Running();
    if (UpdatePass::Depth() > 0) {
        auto& held = UpdatePass::Held();
        held.insert(held.end(), std::make_move_iterator(running.begin()), std::make_move_iterator(running.end()));
    }
    running.clear();
}

}  // namespace eng
