/*
 * Moves the content by its anchored position and measures everything in the viewport's local
 * space. A drag stores its start in OnBeginDrag, and OnDrag places the content from that start,
 * while LateUpdate handles pull back, glide and clamping once no drag is on. CalculateOffset is
 * the shared test of how far the content lies off its limits, and SetContentPosition is where
 * locked axes are enforced. LateUpdate also samples the drag's velocity, which the glide then uses
 * after release.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Content and viewport bounds in the viewport's local space.
struct Bounds {
    glm::vec2 lo, hi;
};

// Takes the smallest box around the four transformed corners, so rotated content is measured by
// its extent along the viewport's axes.
Bounds BoundsIn(const RectTransform& of, const RectTransform& space) {
    glm::vec3 c[4];
    of.GetWorldCorners(c);
    glm::vec2 lo(1e30f), hi(-1e30f);
    // The x and y rows of what InverseTransformPoint uses.
    const Transform::InverseXY toSpace = space.transform().worldToLocalXY();
    // x and y of toSpace * vec4(p, 1), with the same operations lane by lane:
    // (t[0] * x + t[1] * y) + (t[2] * z + t[3] * 1).
    const glm::vec2 t0 = toSpace.columns[0], t1 = toSpace.columns[1], t2 = toSpace.columns[2], t3 = toSpace.columns[3];
    for (auto& p : c) {
        const glm::vec2 l = (t0 * p.x + t1 * p.y) + (t2 * p.z + t3 * 1.0f);
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    return {lo, hi};
}

// Turns an overshoot into a shorter, signed one that nears viewSize but does not reach it. With a
// view of 400, an overshoot of 100 gives about 48. An empty view gives 0, which also avoids the
// division.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport : GetComponent<RectTransform>(); }

void ScrollRect::OnEnable() {
    // Forgetting both positions keeps a move made while disabled from being read as drag velocity
    // or reported as a change.
    havePrev_ = false;
    haveNotified_ = false;
}

bool ScrollRect::PointerToViewLocal(glm::vec2 screen, glm::vec2& local) const {
    RectTransform* view = View();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, screen, local);
}

// Tests the content as if it had already moved by delta, so callers can correct a position before
// setting it. Locked axes keep a zero offset.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    RectTransform* view = View();
    if (!content || !view || movementType == MovementType::Unrestricted) return offset;
    const Bounds vb{view->rect().min(), view->rect().max()};
    Bounds cb = BoundsIn(*content, *view);
    cb.lo += delta;
    cb.hi += delta;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float viewSize = vb.hi[axis] - vb.lo[axis];
        const float contentSize = cb.hi[axis] - cb.lo[axis];
        if (contentSize <= viewSize) {
            // Smaller content keeps its far (left or top) edge on the view's.
            offset[axis] = axis == 0 ? vb.lo[axis] - cb.lo[axis] : vb.hi[axis] - cb.hi[axis];
        } else if (cb.lo[axis] > vb.lo[axis]) {
            // A gap at the low edge: with a view from 0 to 100 and content from 20 to 220, the
            // offset is -20.
            offset[axis] = vb.lo[axis] - cb.lo[axis];
        } else if (cb.hi[axis] < vb.hi[axis]) {
            offset[axis] = vb.hi[axis] - cb.hi[axis];
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    if (!content) return;
    const glm::vec2 now = content->anchoredPosition();
    // A locked axis keeps its current value, whatever the caller computed for it.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) content->SetAnchoredPosition(p);
}

void ScrollRect::NotifyIfMoved() {
    if (content) NotifyIfMovedTo(content->anchoredPosition());
}

void ScrollRect::NotifyIfMovedTo(glm::vec2 p) {
    if (haveNotified_ && p == lastNotified_) return;
    // The first call only records a baseline, since there is no earlier position to have moved
    // from.
    const bool first = !haveNotified_;
    haveNotified_ = true;
    // Stored before the handlers run, so one that sets the same position again returns at the
    // check above instead of recursing.
    lastNotified_ = p;
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*e*/) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    // Starts from the press position, so the distance covered before the drag was recognised still
    // counts.
    if (!PointerToViewLocal(e.pressPosition, pointerStartLocal_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    glm::vec2 local;
    if (!PointerToViewLocal(e.position, local)) return;
    // Measured from the drag's start rather than the last event, so rounding and edge corrections
    // do not build up.
    glm::vec2 position = contentStart_ + (local - pointerStartLocal_);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content on the edge. In elastic mode the damped overshoot is then taken back
    // off: an offset of -100 in a view of 400 leaves the content about 48 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        RectTransform* view = View();
        const glm::vec2 viewSize = view ? view->rect().size() : glm::vec2(0.0f);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
    SetContentPosition(position);
    NotifyIfMoved();
}

// The velocity is left alone, as the glide in LateUpdate starts from it.
void ScrollRect::OnEndDrag(PointerEventData& /*e*/) { dragging_ = false; }

// Flattened: the bounds and offset work of the frame runs inside it, without the calls and their
// register saves; the same operations in the same order.
[[gnu::flatten]] void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset({0, 0});
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f)) && dt > 0) {
        glm::vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                // Pull back toward the edge within about `elasticity` seconds.
                const float k = std::min(1.0f, dt / std::max(elasticity, 0.001f));
                // With an elasticity of 0.1 and a frame of 0.02 seconds, k is 0.2, so an offset of
                // 50 closes by 10 in this frame.
                position[axis] += offset[axis] * k;
                velocity_[axis] = 0;
                // Adds the remaining part of a small offset, so the content lands on the edge
                // instead of creeping toward it.
                if (std::fabs(offset[axis]) < 0.5f) position[axis] += offset[axis] * (1 - k);
            } else if (inertia) {
                // The power of dt makes the slowdown independent of the frame rate: at 0.135, a
                // velocity of 1000 is 135 after one second. Below 1 it is cut to zero so the glide
                // ends.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        // Tests the new position before it is set, so clamped content is not placed past its edge
        // first.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    // Nothing moves the content from here on: one read serves all.
    const glm::vec2 now = content->anchoredPosition();
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        const glm::vec2 v = (now - prevPosition_) / dt;
        // Blends a tenfold dt share of the newest speed into the old one, 0.2 for a 0.02 second
        // frame, so one jerky frame does not decide the glide.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    prevPosition_ = now;
    havePrev_ = true;
    NotifyIfMovedTo(now);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return {0, 0};
    const Bounds cb = BoundsIn(*content, *view);
    const Rect vr = view->rect();
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (cb.hi[axis] - cb.lo[axis]) - vr.size()[axis];
        // Content as large as the view has no range to divide by, so the answer is just one end or
        // the other.
        if (std::fabs(range) < 1e-4f) out[axis] = cb.lo[axis] > vr.min()[axis] + 1e-4f ? 1.0f : 0.0f;
        else out[axis] = (vr.min()[axis] - cb.lo[axis]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    RectTransform* view = View();
    if (!content || !view) return;
    const Bounds cb = BoundsIn(*content, *view);
    const Rect vr = view->rect();
    glm::vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float range = (cb.hi[axis] - cb.lo[axis]) - vr.size()[axis];
        // The inverse of normalizedPosition: with a range of 200 and p of 0.25, the content's low
        // edge goes 50 below the view's.
        const float wantLo = vr.min()[axis] - p[axis] * range;
        delta[axis] = wantLo - cb.lo[axis];
    }
    SetContentPosition(content->anchoredPosition() + delta);
    NotifyIfMoved();
}

}  // namespace eng
