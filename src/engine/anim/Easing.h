/*
 * Computes easing curves without state, in inline functions. Most families are written once as an
 * ease-in; Out flips that curve, and InOut joins a half-size copy to its mirror image. Bounce goes
 * the other way, with its ease-out as the base. Evaluate limits t before it calls a curve, since
 * most of the formulas do not do so themselves.
 */
#pragma once
// Easing curves for tweens: each maps progress t in [0, 1] to an eased value
// (0 at t = 0, 1 at t = 1; back and elastic overshoot in between).
#include <algorithm>
#include <cmath>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The curves, inline so that the tween step that eases every frame calls none of them.
namespace easing {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kBack = 1.70158f;

// The first arc rises to 1 at t = 1 / 2.75, since 7.5625 is 2.75 squared; the later ones dip to
// 0.75, 0.9375 and 0.984375 and return to 1.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// With InQuad, t = 0.25 gives 0.25 * 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The halves
// meet at 0.5 as long as `in` returns 1 at 1.
inline float InOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}

inline float InQuad(float t) { return t * t; }
inline float InCubic(float t) { return t * t * t; }
inline float InQuart(float t) { return t * t * t * t; }
inline float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
inline float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
// Below t = kBack / (kBack + 1), about 0.63, the bracket is negative and the value dips under 0:
// at 0.5 it is about -0.088.
inline float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
inline float InElastic(float t) {
    // Both ends are returned exactly; the formula would give about -0.0005 at t = 0.
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
inline float InBounce(float t) { return 1 - OutBounce(1 - t); }
// Runs `in` backwards from the end: with InQuad, t = 0.5 gives 1 - 0.25 = 0.75.
inline float Out(float t, float (*in)(float)) { return 1 - in(1 - t); }

}  // namespace easing

inline float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return easing::InSine(t);
        case Ease::OutSine: return easing::Out(t, easing::InSine);
        case Ease::InOutSine: return easing::InOut(t, easing::InSine);
        case Ease::InQuad: return easing::InQuad(t);
        case Ease::OutQuad: return easing::Out(t, easing::InQuad);
        case Ease::InOutQuad: return easing::InOut(t, easing::InQuad);
        case Ease::InCubic: return easing::InCubic(t);
        case Ease::OutCubic: return easing::Out(t, easing::InCubic);
        case Ease::InOutCubic: return easing::InOut(t, easing::InCubic);
        case Ease::InQuart: return easing::InQuart(t);
        case Ease::OutQuart: return easing::Out(t, easing::InQuart);
        case Ease::InOutQuart: return easing::InOut(t, easing::InQuart);
        case Ease::InExpo: return easing::InExpo(t);
        case Ease::OutExpo: return t >= 1 ? 1.0f : easing::Out(t, easing::InExpo);
        case Ease::InOutExpo: return easing::InOut(t, easing::InExpo);
        case Ease::InBack: return easing::InBack(t);
        case Ease::OutBack: return easing::Out(t, easing::InBack);
        case Ease::InOutBack: return easing::InOut(t, easing::InBack);
        case Ease::InElastic: return easing::InElastic(t);
        case Ease::OutElastic: return easing::Out(t, easing::InElastic);
        case Ease::InOutElastic: return easing::InOut(t, easing::InElastic);
        case Ease::InBounce: return easing::InBounce(t);
        case Ease::OutBounce: return easing::OutBounce(t);
        case Ease::InOutBounce: return easing::InOut(t, easing::InBounce);
    }
    return t;
}

}  // namespace eng
