/*
 * Builds tweens for transforms, anchored positions and colours and registers them with
 * TweenManager on creation, before the caller has chained any setter. Transform tweens are local
 * classes that read their start in Startup and write in Apply; the anchor and colour ones go
 * through DOTween::To with lambdas around a captured pointer. None of these pointers owns its
 * object, so the target handed to SetTarget is what stops the writes once that object is gone.
 */
#include "engine/anim/Tweens.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Null when the object behind the ColorTarget is not also an Object. The tween then has no target,
// so TargetDead stays false for it and a kill by target passes it over.
const Object* OwnerOf(const ColorTarget& target) { return dynamic_cast<const Object*>(&target); }

// A jump: the straight path from start to end plus `count` parabolic hops on y.
class JumpTween final : public Tween {
public:
    JumpTween(Transform& t, bool local, glm::vec3 to, float power, int count, float duration)
        : Tween(duration), transform_(&t), local_(local), end_(to), power_(power), count_(std::max(1, count)) {
        // The game object is the target, not the transform, because DOKill looks tweens up by game
        // object.
        SetTarget(t.gameObject());
    }

protected:
    void Startup() override { start_ = local_ ? transform_->localPosition() : transform_->position(); }
    void Apply(float eased, float raw) override {
        if (TargetGoneForApply()) return;
        glm::vec3 p = start_ + (end_ - start_) * eased;
        // Hops follow raw time so each one is a full parabola whatever the easing.
        const float hop = raw * static_cast<float>(count_);
        // Phase within the current hop, from 0 up to 1. With two hops, raw 0.25 gives hop 0.5 and
        // s 0.5, the top of the first; raw 0.5 gives hop 1 and s 0, back on the straight path.
        const float s = raw >= 1.0f ? 0.0f : hop - std::floor(hop);
        // s * (1 - s) peaks at 0.25, so the factor 4 makes the top exactly power_.
        p.y += 4.0f * power_ * s * (1.0f - s);
        if (local_) transform_->SetLocalPosition(p);
        else transform_->SetPosition(p);
    }

private:
    Transform* transform_;
    bool local_;
    glm::vec3 start_{0.0f};
    glm::vec3 end_;
    float power_;
    int count_;
};

// Which value of a transform a TransformTween drives.
enum class TransformValue { Position, LocalPosition, LocalScale, EulerAngles, LocalEulerAngles };

// A move, scale or rotation of a transform, read and written on the transform itself.
class TransformTween final : public Tween {
public:
    TransformTween(Transform& t, TransformValue value, const glm::vec3& to, float duration)
        : Tween(duration), transform_(&t), value_(value), end_(to) {
        SetTarget(t.gameObject());
    }

protected:
    void Startup() override {
        start_ = Read();
        if (relative_) {
            end_ = AddValue(start_, end_);
            // Restart makes Startup run again, so the offset must be added only once. From 2 by 3
            // the end becomes 5; a restart there with the flag still set would make it 10.
            relative_ = false;
        }
    }
    void Apply(float eased, float /*raw*/) override {
        if (TargetGoneForApply()) return;
        Write(LerpValue(start_, end_, eased));
    }

private:
    glm::vec3 Read() const {
        switch (value_) {
            case TransformValue::Position: return transform_->position();
            case TransformValue::LocalPosition: return transform_->localPosition();
            case TransformValue::LocalScale: return transform_->localScale();
            case TransformValue::EulerAngles: return transform_->eulerAngles();
            case TransformValue::LocalEulerAngles: return transform_->localEulerAngles();
        }
        return glm::vec3(0.0f);
    }
    void Write(const glm::vec3& v) {
        switch (value_) {
            case TransformValue::Position: transform_->SetPosition(v); break;
            case TransformValue::LocalPosition: transform_->SetLocalPosition(v); break;
            case TransformValue::LocalScale: transform_->SetLocalScale(v); break;
            case TransformValue::EulerAngles: transform_->SetEulerAngles(v); break;
            case TransformValue::LocalEulerAngles: transform_->SetLocalEulerAngles(v); break;
        }
    }

    Transform* transform_;
    TransformValue value_;
    glm::vec3 start_{0.0f};
    glm::vec3 end_;
};

TweenPtr StartTransformTween(Transform& t, TransformValue value, const glm::vec3& to, float duration) {
    auto tween = std::make_shared<TransformTween>(t, value, to, duration);
    // Registering only queues the tween: Startup waits for its first step, so setters chained on
    // the returned pointer, such as SetRelative or SetDelay, still take effect.
    TweenManager::Add(tween);
    return tween;
}

}  // namespace

TweenPtr DOMove(Transform& t, const glm::vec3& to, float duration) {
    return StartTransformTween(t, TransformValue::Position, to, duration);
}

TweenPtr DOLocalMove(Transform& t, const glm::vec3& to, float duration) {
    return StartTransformTween(t, TransformValue::LocalPosition, to, duration);
}

TweenPtr DOScale(Transform& t, const glm::vec3& to, float duration) {
    return StartTransformTween(t, TransformValue::LocalScale, to, duration);
}

TweenPtr DOScale(Transform& t, float to, float duration) { return DOScale(t, glm::vec3(to), duration); }

TweenPtr DORotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    return StartTransformTween(t, TransformValue::EulerAngles, eulerDegrees, duration);
}

TweenPtr DOLocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration) {
    return StartTransformTween(t, TransformValue::LocalEulerAngles, eulerDegrees, duration);
}

TweenPtr DOJump(Transform& t, const glm::vec3& to, float power, int count, float duration) {
    auto tween = std::make_shared<JumpTween>(t, false, to, power, count, duration);
    TweenManager::Add(tween);
    return tween;
}

TweenPtr DOLocalJump(Transform& t, const glm::vec3& to, float power, int count, float duration) {
    auto tween = std::make_shared<JumpTween>(t, true, to, power, count, duration);
    TweenManager::Add(tween);
    return tween;
}

TweenPtr DOAnchorPos(RectTransform& rt, const glm::vec2& to, float duration) {
    RectTransform* p = &rt;
    // The target is the RectTransform itself, while the transform tweens name their game object; a
    // kill by target has to pass the same object. The explicit template argument is needed because
    // lambdas do not deduce std::function parameters.
    return DOTween::To<glm::vec2>([p] { return p->anchoredPosition(); },
                                  [p](const glm::vec2& v) { p->SetAnchoredPosition(v); }, to, duration, p);
}

TweenPtr DOFade(ColorTarget& target, float alpha, float duration) {
    ColorTarget* p = &target;
    return DOTween::To<float>([p] { return p->GetAlpha(); }, [p](const float& a) { p->SetAlpha(a); }, alpha, duration,
                              OwnerOf(target));
}

TweenPtr DOColor(ColorTarget& target, const Color& to, float duration) {
    ColorTarget* p = &target;
    return DOTween::To<Color>([p] { return p->GetColor(); }, [p](const Color& c) { p->SetColor(c); }, to, duration,
                              OwnerOf(target));
}

// Reaches moves, scales, rotations and jumps alike, since they share the game object as target.
// Tweens already taken into a sequence are skipped.
int DOKill(Transform& t, bool complete) { return TweenManager::Kill(t.gameObject(), complete); }

SequencePtr DOTween::Sequence() {
    auto sequence = std::make_shared<TweenSequence>();
    // The sequence is registered empty, with duration 0. Fill it before the manager first steps
    // it: a finite tween of zero length finishes on that step and is then killed.
    TweenManager::Add(sequence);
    return sequence;
}

}  // namespace eng
