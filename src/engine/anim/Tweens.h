#pragma once
// The tween factories: moves, scales, rotations, jumps, fades and colours of engine
// objects, generic value tweens and sequences. Every factory starts its tween (on
// the next frame) and returns it for chaining; the default easing is OutQuad.
#include "engine/Transform.h"
#include "engine/anim/ColorTarget.h"
#include "engine/anim/Tween.h"

namespace eng {

class RectTransform;

TweenPtr DOMove(Transform& t, const glm::vec3& to, float duration);
TweenPtr DOLocalMove(Transform& t, const glm::vec3& to, float duration);
TweenPtr DOScale(Transform& t, const glm::vec3& to, float duration);
TweenPtr DOScale(Transform& t, float to, float duration);
TweenPtr DORotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
TweenPtr DOLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration);
// Moves to `to` in `count` hops that rise `power` units above the straight path (world y).
TweenPtr DOJump(Transform& t, const glm::vec3& to, float power, int count, float duration);
TweenPtr DOLocalJump(Transform& t, const glm::vec3& to, float power, int count, float duration);
TweenPtr DOAnchorPos(RectTransform& rt, const glm::vec2& to, float duration);
// Colour and alpha of a graphic, sprite or canvas group.
TweenPtr DOFade(ColorTarget& target, float alpha, float duration);
TweenPtr DOColor(ColorTarget& target, const Color& to, float duration);
// Kills the tweens of a transform's object.
int DOKill(Transform& t, bool complete = false);

struct DOTween {
    // A generic tween of a float, vec2, vec3 or colour; `target` (optional) ends it when destroyed.
    template <class T>
    static std::shared_ptr<ValueTween<T>> To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                             float duration, const Object* target = nullptr) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        tween->SetTarget(target);
        TweenManager::Add(tween);
        return tween;
    }
    static SequencePtr Sequence();
    static int Kill(const Object* target, bool complete = false) { return TweenManager::Kill(target, complete); }
    static void KillAll(bool complete = false) { TweenManager::KillAll(complete); }
    static int TotalPlayingTweens() { return TweenManager::PlayingCount(); }
};

}  // namespace eng
