#pragma once
// The one clock of the engine, in integer microseconds (float sums drift; a 1.5 s
// wait must resume on exactly the 90th frame at 60 Hz). Game time is scaled and
// clamped per frame; real time is unscaled time since start-up; UTC now can be
// moved on its own by tests.
#include <chrono>
#include <cstdint>

namespace eng {

using Micros = std::int64_t;

inline constexpr Micros kMicrosPerSecond = 1'000'000;

inline Micros SecondsToMicros(double seconds) {
    return static_cast<Micros>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}
inline float MicrosToSeconds(Micros us) { return static_cast<float>(static_cast<double>(us) / 1e6); }

// The engine's clock; advanced once per frame by the frame loop.
class Clock {
public:
    void Reset();
    // Advances one frame by an unscaled real delta.
    void Advance(Micros realDelta);

    Micros gameTime() const { return gameTime_; }
    Micros gameDelta() const { return gameDelta_; }
    Micros realTime() const { return realTime_; }
    Micros realDelta() const { return realDelta_; }
    // The same two steps in seconds (MicrosToSeconds of them), worked out once per frame.
    float gameDeltaSeconds() const { return gameDeltaSeconds_; }
    float realDeltaSeconds() const { return realDeltaSeconds_; }
    std::int64_t frameCount() const { return frameCount_; }

    // The steps in seconds of the last kLoggedFrames frames (the current one included), so that a
    // component sleeping through frames can count them afterwards one by one, as it would have.
    static constexpr std::int64_t kLoggedFrames = 1024;
    float LoggedGameStep(std::int64_t frame) const { return loggedGame_[frame & (kLoggedFrames - 1)]; }
    float LoggedRealStep(std::int64_t frame) const { return loggedReal_[frame & (kLoggedFrames - 1)]; }
    // Called with the last finished frame before every kLoggedFrames / 2 frames, so whoever reads
    // the log catches up before its frames are overwritten.
    void (*catchUpLogReaders)(std::int64_t finishedFrame) = nullptr;

    float timeScale = 1.0f;
    Micros maximumDelta = 333'333;   // a long hitch advances game time by at most this
    Micros fixedDelta = 20'000;

    // UTC "now": the system clock plus an offset that tests may move.
    std::chrono::system_clock::time_point UtcNow() const;
    void MoveUtc(std::chrono::seconds by) { utcOffset_ += by; }
    void SetUtcNow(std::chrono::system_clock::time_point t);

private:
    Micros gameTime_ = 0;
    Micros gameDelta_ = 0;
    Micros realTime_ = 0;
    Micros realDelta_ = 0;
    float gameDeltaSeconds_ = 0;
    float realDeltaSeconds_ = 0;
    float loggedGame_[kLoggedFrames] = {};
    float loggedReal_[kLoggedFrames] = {};
    std::int64_t frameCount_ = 0;
    std::chrono::system_clock::duration utcOffset_{0};
};

namespace detail {
// The engine's clock, remembered on the first look-up, so the time reads below are a load
// and a field rather than a call through the engine's one-time set-up guard.
inline Clock* engineClock = nullptr;
Clock& LookUpEngineClock();
inline Clock& EngineClock() {
    Clock* c = engineClock;
    return c ? *c : LookUpEngineClock();
}
}  // namespace detail

// Read-only view of the engine clock for game code, in the engine's usual units.
struct Time {
    static float time() { return MicrosToSeconds(detail::EngineClock().gameTime()); }   // game seconds since start-up
    static float deltaTime() { return detail::EngineClock().gameDeltaSeconds(); }         // this frame's game step
    static float unscaledTime() { return MicrosToSeconds(detail::EngineClock().realTime()); }
    static float unscaledDeltaTime() { return detail::EngineClock().realDeltaSeconds(); }
    static float realtimeSinceStartup() { return MicrosToSeconds(detail::EngineClock().realTime()); }
    static float fixedDeltaTime() { return MicrosToSeconds(detail::EngineClock().fixedDelta); }
    static float timeScale() { return detail::EngineClock().timeScale; }
    static void SetTimeScale(float scale);
    static std::int64_t frameCount() { return detail::EngineClock().frameCount(); }
    static std::chrono::system_clock::time_point UtcNow();
};

}  // namespace eng
