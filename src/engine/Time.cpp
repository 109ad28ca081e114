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
    gameDelta_ = static_cast<Micros>(static_cast<double>(clamped) * static_cast<double>(timeScale));
    gameTime_ += gameDelta_;
    gameDeltaSeconds_ = MicrosToSeconds(gameDelta_);
    realDeltaSeconds_ = MicrosToSeconds(realDelta_);
    ++frameCount_;
    loggedGame_[frameCount_ & (kLoggedFrames - 1)] = gameDeltaSeconds_;
    loggedReal_[frameCount_ & (kLoggedFrames - 1)] = realDeltaSeconds_;
}

std::chrono::system_clock::time_point Clock::UtcNow() const {
    return std::chrono::system_clock::now() + utcOffset_;
}

void Clock::SetUtcNow(std::chrono::system_clock::time_point t) {
    utcOffset_ = t - std::chrono::system_clock::now();
}

static Clock& C() { return Engine::Get().clock(); }

float Time::time() { return MicrosToSeconds(C().gameTime()); }
float Time::deltaTime() { return C().gameDeltaSeconds(); }
float Time::unscaledTime() { return MicrosToSeconds(C().realTime()); }
float Time::unscaledDeltaTime() { return C().realDeltaSeconds(); }
float Time::realtimeSinceStartup() { return MicrosToSeconds(C().realTime()); }
float Time::fixedDeltaTime() { return MicrosToSeconds(C().fixedDelta); }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
std::int64_t Time::frameCount() { return C().frameCount(); }
std::chrono::system_clock::time_point Time::UtcNow() { return C().UtcNow(); }

}  // namespace eng
