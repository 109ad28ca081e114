/*
 * Steps the engine clock one frame at a time and serves it to game code through Time. Real time
 * takes the step unscaled, while game time takes it clamped and then scaled. UTC runs apart from
 * both, as the system clock plus an offset.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

#include <algorithm>

namespace eng {

void Clock::Reset() {
    gameTime_ = gameDelta_ = realTime_ = realDelta_ = 0;
    gameDeltaSeconds_ = realDeltaSeconds_ = 0;
    frameCount_ = 0;
    timeScale = 1.0f;
    utcOffset_ = {};
}

void Clock::Advance(Micros realDelta) {
    if (catchUpLogReaders && frameCount_ % (kLoggedFrames / 2) == 0) catchUpLogReaders(frameCount_);
    realDelta = std::max<Micros>(realDelta, 0);
    realDelta_ = realDelta;
    realTime_ += realDelta;
    const Micros clamped = std::min(realDelta, maximumDelta);
    // The clamp comes before the scale and the fraction is cut off: 500,000 us at timeScale 0.5
    // clamps to 333,333 and gives 166,666.
    gameDelta_ = static_cast<Micros>(static_cast<double>(clamped) * static_cast<double>(timeScale));
    gameTime_ += gameDelta_;
    gameDeltaSeconds_ = MicrosToSeconds(gameDelta_);
    realDeltaSeconds_ = MicrosToSeconds(realDelta_);
    ++frameCount_;
    // Written after the increment, so frame 1 lands in slot 1 and frame 1025 overwrites it.
    loggedGame_[frameCount_ & (kLoggedFrames - 1)] = gameDeltaSeconds_;
    loggedReal_[frameCount_ & (kLoggedFrames - 1)] = realDeltaSeconds_;
}

std::chrono::system_clock::time_point Clock::UtcNow() const {
    return std::chrono::system_clock::now() + utcOffset_;
}

void Clock::SetUtcNow(std::chrono::system_clock::time_point t) {
    utcOffset_ = t - std::chrono::system_clock::now();
}

Clock& detail::LookUpEngineClock() {
    engineClock = &Engine::Get().clock();
    return *engineClock;
}

void Time::SetTimeScale(float scale) { detail::EngineClock().timeScale = std::max(0.0f, scale); }
std::chrono::system_clock::time_point Time::UtcNow() { return detail::EngineClock().UtcNow(); }

}  // namespace eng
