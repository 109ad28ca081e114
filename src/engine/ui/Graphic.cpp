/*
 * Gives graphics their rect, drawn colour and hit area. A hit needs the point inside the graphic's
 * own rect and, when enabled masks stand on it or above it, inside their intersection, gathered by
 * walking up the parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace eng {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::DrawColor() const { return color.WithAlpha(color.a * CanvasGroup::EffectiveAlpha(gameObject())); }

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint)) return false;
    Rect clip;
    // ClipRect fills clip only when it returns true, so the order of these two tests matters.
    return !RectMask::ClipRect(gameObject(), clip) || clip.Contains(screenPoint);
}

bool RectMask::ClipRect(const GameObject* go, Rect& out) {
    bool any = false;
    for (const Transform* t = go ? &go->transform : nullptr; t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask>();
        if (!mask || !mask->enabled()) continue;
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->worldRect();
        if (!any) {
            out = r;
            any = true;
        } else {
            const glm::vec2 lo = glm::max(out.min(), r.min());
            // Raising hi to at least lo keeps masks that don't overlap from giving a negative
            // size: spans 0..100 and 150..200 give lo 150 and hi 150, a width of 0.
            const glm::vec2 hi = glm::max(lo, glm::min(out.max(), r.max()));
            out = Rect::MinMax(lo, hi);
        }
    }
    return any;
}

}  // namespace eng
