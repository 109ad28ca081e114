#pragma once
// The music's fade state on the engine clock: a linear gain ramp, and whether the music
// stops when the ramp ends. Shared by both devices so their fades time the same.
#include <cstdint>

namespace eng {

class MusicFade {
public:
    // Ramp from the present gain to targetGain over seconds, starting at now.
    void Start(std::int64_t now, float targetGain, double seconds);
    // Fade in from silence to full.
    void FadeIn(std::int64_t now, double seconds);
    // Fade from the present gain to silence, then the music is to stop.
    void FadeOut(std::int64_t now, double seconds);

    float Gain(std::int64_t now) const;
    bool StopsMusic() const { return stopsMusic_; }
    // The fade-out has reached its end: the music should be stopped now.
    bool FadedOut(std::int64_t now) const;

private:
    std::int64_t startMicroseconds_ = 0;
    std::int64_t lengthMicroseconds_ = 0;
    float fromGain_ = 1.0f;
    float toGain_ = 1.0f;
    bool stopsMusic_ = false;
};

}  // namespace eng
