/*
 * Turns tween progress into an eased value through one entry point, Evaluate. It clamps the
 * progress, then picks a curve; the shapes come from a few base formulas that Out and InOut
 * mirror. Nothing is stored between calls, so a result depends on the curve and the progress
 * alone.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point: the second bottoms out at
// 0.75 when t is 1.5 / 2.75, about 0.545. Neighbouring arcs meet at 1, so changing n, d or one
// offset alone would make the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}

float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
// At 0 the power would give 2^-10, about 0.001, so the start is pinned to 0.
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float Out(float t, float (*in)(float)) { return 1 - in(1 - t); }

}  // namespace

float Evaluate(Ease ease, float t) {
    // Progress past either end holds the end value: 1.2 becomes 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return Out(t, InSine);
        case Ease::InOutSine: return InOut(t, InSine);
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return Out(t, InQuad);
        case Ease::InOutQuad: return InOut(t, InQuad);
        case Ease::InCubic: return InCubic(t);
        case Ease::OutCubic: return Out(t, InCubic);
        case Ease::InOutCubic: return InOut(t, InCubic);
        case Ease::InQuart: return InQuart(t);
        case Ease::OutQuart: return Out(t, InQuart);
        case Ease::InOutQuart: return InOut(t, InQuart);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return t >= 1 ? 1.0f : Out(t, InExpo);
        case Ease::InOutExpo: return InOut(t, InExpo);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return Out(t, InBack);
        case Ease::InOutBack: return InOut(t, InBack);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return Out(t, InElastic);
        case Ease::InOutElastic: return InOut(t, InElastic);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, InBounce);
    }
    return t;
}

}  // namespace eng
