#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace eng {

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRect()) return p->rect();
    const auto& e = Engine::Get();
    return {0, 0, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)};
}

Rect RectTransform::rect() const {
    const Canvas* canvas = gameObject()->GetComponent<Canvas>();
    glm::vec2 size;
    if (canvas && canvas->isRootCanvas()) {
        size = canvas->CanvasSize();
    } else {
        const Rect parent = ParentRect();
        size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    if (const Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) return {0, 0};
    const Rect parent = ParentRect();
    const glm::vec2 lo = parent.min() + anchorMin_ * parent.size();
    const glm::vec2 hi = parent.min() + anchorMax_ * parent.size();
    return lo + (hi - lo) * pivot_;
}

void RectTransform::Sync() const {
    const glm::vec2 reference = AnchorReference();
    Transform& t = transform();
    if (!synced_ || lastParent_ != t.parent()) {
        // First look (or a new parent): localPosition as it stands is taken as the anchored position.
        if (!synced_) {
            t.localPosition.x += reference.x;
            t.localPosition.y += reference.y;
        }
        synced_ = true;
        lastParent_ = t.parent();
        lastReference_ = reference;
        return;
    }
    if (reference != lastReference_) {
        t.localPosition.x += reference.x - lastReference_.x;
        t.localPosition.y += reference.y - lastReference_.y;
        lastReference_ = reference;
    }
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    const glm::vec3& p = transform().localPosition;
    return glm::vec2(p.x, p.y) - lastReference_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    transform().localPosition.x = lastReference_.x + v.x;
    transform().localPosition.y = lastReference_.y + v.y;
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    const glm::vec2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    lastReference_ = AnchorReference();
    SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(glm::vec2 v) {
    const glm::vec2 keep = anchoredPosition();
    pivot_ = v;
    lastReference_ = AnchorReference();
    SetAnchoredPosition(keep);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    sizeDelta[i] = size - (anchorMax_[i] - anchorMin_[i]) * parent.size()[i];
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    // Parents first, so their positions follow their own parents' rects.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->Sync();
    const Rect r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
    out[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
    out[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::worldRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace eng
