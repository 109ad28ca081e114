/*
 * Computes the music's gain from the time passed since a ramp began, so nothing has to be ticked.
 * Starting a ramp stores its ends, start and length; Gain and FadedOut derive their answers from
 * these and the time given.
 */
#include "engine/audio/MusicFade.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Zero, negative and non-finite lengths become 0, an instant change; 0.25 becomes 250000.
std::int64_t SecondsToMicroseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}
}  // namespace

void MusicFade::Start(std::int64_t now, float targetGain, double seconds) {
    // Read before the other fields change: halfway through a fade from 1 to 0, the new ramp starts
    // at 0.5.
    fromGain_ = Gain(now);
    toGain_ = targetGain;
    startMicroseconds_ = now;
    lengthMicroseconds_ = SecondsToMicroseconds(seconds);
    stopsMusic_ = false;
}

void MusicFade::FadeIn(std::int64_t now, double seconds) {
    *this = MusicFade{};
    fromGain_ = 0.0f;
    toGain_ = 1.0f;
    startMicroseconds_ = now;
    lengthMicroseconds_ = SecondsToMicroseconds(seconds);
}

void MusicFade::FadeOut(std::int64_t now, double seconds) {
    Start(now, 0.0f, seconds);
    stopsMusic_ = true;
}

float MusicFade::Gain(std::int64_t now) const {
    const std::int64_t elapsed = now - startMicroseconds_;
    // Tested first, so a zero length gives the target at once and never reaches the division.
    if (elapsed >= lengthMicroseconds_) return toGain_;
    if (elapsed <= 0) return fromGain_;
    const double t = static_cast<double>(elapsed) / static_cast<double>(lengthMicroseconds_);
    return static_cast<float>(fromGain_ + (toGain_ - fromGain_) * t);
}

bool MusicFade::FadedOut(std::int64_t now) const {
    return stopsMusic_ && now - startMicroseconds_ >= lengthMicroseconds_;
}

}  // namespace eng
