#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace eng {

RectTransform::RectTransform() = default;

namespace {

// True when every component of the object is of a class known to be neither a canvas nor a
// layout part (a rect, a label, an image, a layout element): the look-ups of those then answer
// none without a search. A class not on the list (or a type_info not shared) takes the search.
bool OnlyPlainParts(const GameObject& object) {
    for (const auto& c : object.components()) {
        const std::type_info* type = &typeid(*c);
        if (type != &typeid(RectTransform) && type != &typeid(Text) && type != &typeid(LayoutElement) &&
            type != &typeid(Image))
            return false;
    }
    return true;
}

}  // namespace

RectTransform* RectTransform::LookUpParentRect() const {
    const Transform* p = transform().parent();
    const GameObject* above = p->gameObject();
    seenParent_ = p;
    seenParentStamp_ = above->componentsStamp();
    seenParentRect_ = above->GetComponent<RectTransform>();
    return seenParentRect_;
}

Rect RectTransform::ScreenRect() {
    const auto& e = Engine::Get();
    return {0, 0, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)};
}


void RectTransform::LookUpOwnParts() const {
    // The canvas and the layout parts are looked up together: an object's first look at its
    // rect mostly comes with its first layout pass, and an object of plain parts has none of them.
    const GameObject* self = gameObject();
    seenOwnStamp_ = self->componentsStamp();
    if (OnlyPlainParts(*self)) {
        seenCanvas_ = nullptr;
        parts_ = {};
        return;
    }
    seenCanvas_ = self->GetComponent<Canvas>();
    parts_ = {self->GetComponent<SafeArea>(), self->GetComponent<ContentSizeFitter>(), self->GetComponent<LayoutGroup>()};
}

const Canvas* RectTransform::LookUpRootCanvasHere() const {
    if (gameObject()->componentsStamp() != seenOwnStamp_) LookUpOwnParts();
    return seenCanvas_ && seenCanvas_->isRootCanvas() ? seenCanvas_ : nullptr;
}

const RectTransform::LayoutParts& RectTransform::layoutParts() const {
    if (gameObject()->componentsStamp() != seenOwnStamp_) LookUpOwnParts();
    return parts_;
}

Rect RectTransform::WorkOutRect() const {
    const std::uint64_t shapes = LayoutInputs::ShapesVersion();
    knownRect_ = RectWithin(ParentRect());
    knownRectAt_ = shapes;
    knownValuesAt_ = valueChanges_;
    return knownRect_;
}

void RectTransform::ValuesChanged() {
    ++valueChanges_;
    LayoutInputs::ChangedRectValues(*this);
    if (wakesSleepers_) LayoutInputs::WakeSleepers();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    ValuesChanged();
}

glm::vec2 RectTransform::RootCanvasSize(const Canvas& canvas) { return canvas.CanvasSize(); }

glm::vec2 RectTransform::AnchorReference() const { return AnchorReferenceWithin(ParentRect()); }

glm::vec2 RectTransform::AnchorReferenceWithin(const Rect& parent) const {
    return AnchorReferenceFor(parent, RootCanvasHere());
}


void RectTransform::Sync() const { SyncTo(AnchorReference()); }

void RectTransform::SyncToChanged(glm::vec2 reference) const {
    Transform& t = transform();
    if (!synced_ || lastParent_ != t.parent()) {
        // First look (or a new parent): localPosition as it stands is taken as the anchored position.
        if (!synced_) {
            t.SetLocalPositionXY(t.localPosition().x + reference.x, t.localPosition().y + reference.y);
        }
        synced_ = true;
        lastParent_ = t.parent();
        lastReference_ = reference;
        return;
    }
    if (reference != lastReference_) {
        t.SetLocalPositionXY(t.localPosition().x + (reference.x - lastReference_.x), t.localPosition().y + (reference.y - lastReference_.y));
        lastReference_ = reference;
    }
}

Rect RectTransform::SyncWithParents() const {
    // Nothing a rect depends on changed since this element and those above it were last
    // brought up to date: they still are.
    const std::uint64_t now = LayoutInputs::Version();
    if (synced_ && chainSyncedAt_ == now && lastParent_ == transform().parent()) return rect();
    // From the top down, so each rect is worked out once and handed to the level below.
    Rect parent;
    const RectTransform* above = parentRect();
    if (above) {
        parent = above->SyncWithParents();
    } else {
        parent = ScreenRect();
        // No rect right above: the screen is the parent rect, but rects higher up still sync.
        for (const Transform* t = transform().parent(); t; t = t->parent())
            if (const auto* higher = t->gameObject()->GetComponent<RectTransform>()) {
                higher->SyncWithParents();
                break;
            }
    }
    const Canvas* rootCanvas = RootCanvasHere();
    SyncTo(AnchorReferenceFor(parent, rootCanvas));
    chainSyncedAt_ = now;
    return RectFor(parent, rootCanvas);
}


glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    const glm::vec3& p = transform().localPosition();
    return glm::vec2(p.x, p.y) - lastReference_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    transform().SetLocalPositionXY(lastReference_.x + v.x, lastReference_.y + v.y);
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return Sync();
    const glm::vec2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    ValuesChanged();
    lastReference_ = AnchorReference();
    SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return Sync();
    const glm::vec2 keep = anchoredPosition();
    pivot_ = v;
    ValuesChanged();
    lastReference_ = AnchorReference();
    SetAnchoredPosition(keep);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 v = sizeDelta_;
    v[i] = size - (anchorMax_[i] - anchorMin_[i]) * parent.size()[i];
    SetSizeDelta(v);
}

bool RectTransform::Place(const Rect& parent, glm::vec2 min, glm::vec2 max, glm::vec2 size, glm::vec2 position) {
    // Whatever the element's earlier position and sync state, the three steps end here.
    if (min != anchorMin_ || max != anchorMax_ || size != sizeDelta_) ValuesChanged();
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = size;
    Transform& t = transform();
    synced_ = true;
    lastParent_ = t.parent();
    const Canvas* rootCanvas = RootCanvasHere();
    lastReference_ = AnchorReferenceFor(parent, rootCanvas);
    t.SetLocalPositionXY(lastReference_.x + position.x, lastReference_.y + position.y);
    const glm::vec2 readBack = RectFor(parent, rootCanvas).size();
    return !rootCanvas && std::memcmp(&readBack, &size, sizeof size) == 0;
}

void RectTransform::SetLayout(glm::vec2 min, glm::vec2 max, glm::vec2 pivot, glm::vec2 size, glm::vec2 position) {
    // Each step keeps the anchored position the one before left, and the last one sets it: what
    // stands at the end is the reference point of the final values plus `position`.
    if (pivot != pivot_) {
        pivot_ = pivot;
        ValuesChanged();
    }
    Place(ParentRect(), min, max, size, position);
}

void RectTransform::SetAnchorsAndPivot(glm::vec2 min, glm::vec2 max, glm::vec2 pivot) {
    // A pivot that changes after the anchors did reads the anchored position back first, which
    // may round: only the case of a pivot that stays takes the short road.
    if (pivot != pivot_) {
        SetAnchors(min, max);
        SetPivot(pivot);
        return;
    }
    // Nothing changes: both setters only bring the position up to date.
    if (min == anchorMin_ && max == anchorMax_) return Sync();
    // New anchors, the anchored position kept: what SetAnchors does, and the pivot's setter then
    // finds the position up to date. The anchored position is read as anchoredPosition() reads it,
    // with the parent's rect looked at once for both steps.
    const Rect parent = ParentRect();
    SyncTo(AnchorReferenceWithin(parent));
    const glm::vec3& at = transform().localPosition();
    const glm::vec2 keep = glm::vec2(at.x, at.y) - lastReference_;
    Place(parent, min, max, sizeDelta_, keep);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = SyncWithParents();
    const glm::mat4 m = transform().localToWorldMatrix();
    // The same operations as m * vec4(x, y, 0, 1) for each corner, lane by lane:
    // (m[0] * x + m[1] * y) + (m[2] * 0 + m[3] * 1). The last sum is the same for all four
    // corners and each product for two of them, so they are taken once; w is not needed.
    const glm::vec3 c0(m[0]), c1(m[1]);
    const glm::vec3 tail = glm::vec3(m[2]) * 0.0f + glm::vec3(m[3]) * 1.0f;
    const glm::vec3 x0 = c0 * r.xMin(), x1 = c0 * r.xMax(), y0 = c1 * r.yMin(), y1 = c1 * r.yMax();
    out[0] = (x0 + y0) + tail;
    out[1] = (x0 + y1) + tail;
    out[2] = (x1 + y1) + tail;
    out[3] = (x1 + y0) + tail;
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
