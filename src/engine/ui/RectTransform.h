#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of
// the parent rect), pivot (fraction of its own rect), anchored position (pivot offset
// from the anchor point) and size delta (size beyond the anchors' span). The
// object's Transform stays the truth for position: anchoredPosition is read from and
// written to localPosition, so tweens and animation tracks move UI elements too, and
// a resized parent keeps each child's anchored position. Units are canvas units; the
// canvas root scales them to screen pixels.
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/LayoutMarks.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;

class SafeArea;
class ContentSizeFitter;
class LayoutGroup;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // Defined apart, so a new rect is not zero-filled before its member initializers run.
    RectTransform();

    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    // Each keeps the anchored position.
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);

    // Own rect relative to the pivot, in local units (remembered while the layout inputs stand).
    // Inline: asked at almost every look at a rect, and mostly remembered.
    Rect rect() const {
        if (knownRectAt_ == LayoutInputs::ShapesVersion() && knownValuesAt_ == valueChanges_) return knownRect_;
        return WorkOutRect();
    }
    // The rect this element has inside the given parent rect (rect() is RectWithin(ParentRect())).
    Rect RectWithin(const Rect& parent) const { return RectFor(parent, RootCanvasHere()); }
    glm::vec2 size() const { return rect().size(); }
    // Sets the size on one axis whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Corners in world (screen) space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Bounding box of the world corners (screen pixels for a screen-space canvas).
    Rect worldRect() const;

    // The rect of the parent object (none: the parent has none, or there is no parent). Inline:
    // remembered with the parent and its components stamp, and asked on every walk up the tree.
    RectTransform* parentRect() const {
        const Transform* p = transform().parent();
        if (!p) return nullptr;
        if (p == seenParent_ && p->gameObject()->componentsStamp() == seenParentStamp_) return seenParentRect_;
        return LookUpParentRect();
    }
    // The parent's rect in its local units (the canvas or the screen for a root).
    Rect ParentRect() const {
        if (const RectTransform* p = parentRect()) return p->rect();
        return ScreenRect();
    }
    // Brings localPosition up to date after the parent's rect changed.
    void Sync() const;
    // Sync for this element and every rect above it; returns this element's rect.
    Rect SyncWithParents() const;
    // Sync for a known parent rect (the parent's rect as it stands); returns this element's rect.
    // Inline, like the arithmetic below it: every layout pass asks it of every rect it visits.
    Rect SyncWithin(const Rect& parent) const {
        const Canvas* rootCanvas = RootCanvasHere();
        SyncTo(AnchorReferenceFor(parent, rootCanvas));
        return RectFor(parent, rootCanvas);
    }
    // What a layout group does to a child, in one step and with the parent's rect already known:
    // the same result as SetAnchors(min, max), then sizeDelta = size, then SetAnchoredPosition(position).
    // Returns whether the element's size within `parent` now reads back as `size`, bit for bit.
    bool Place(const Rect& parent, glm::vec2 min, glm::vec2 max, glm::vec2 size, glm::vec2 position);
    // All of an element's values in one step: the same result as SetAnchors(min, max), SetPivot(pivot),
    // SetSizeDelta(size) and SetAnchoredPosition(position) one after the other, with one look at the
    // parent's rect instead of one per step.
    void SetLayout(glm::vec2 min, glm::vec2 max, glm::vec2 pivot, glm::vec2 size, glm::vec2 position);
    // The same result as SetAnchors(min, max) then SetPivot(pivot), with fewer looks at the parent's rect.
    void SetAnchorsAndPivot(glm::vec2 min, glm::vec2 max, glm::vec2 pivot);

    // The layout components on this object, remembered until its components change (the
    // layout pass asks for them on every element, every frame).
    struct LayoutParts {
        SafeArea* safeArea = nullptr;
        ContentSizeFitter* fitter = nullptr;
        LayoutGroup* group = nullptr;
    };
    const LayoutParts& layoutParts() const;

    // Counts the changes of this rect's own values (anchors, pivot, size).
    std::uint64_t valueChanges() const { return valueChanges_; }
    // Asks for the layout inputs' sleepers to be woken whenever this rect's own values change
    // (a fit that sleeps follows the rect's size).
    void WakeSleepersOnChange() { wakesSleepers_ = true; }

    // Kept by the layout pass and the layout inputs' change counting (see LayoutMarks).
    mutable LayoutMarks layoutMarks;

private:
    Rect WorkOutRect() const;
    RectTransform* LookUpParentRect() const;
    mutable LayoutParts parts_;   // with seenCanvas_, for the components stamp seenOwnStamp_
    // Looks up the canvas and the layout parts on this object, for its components as they stand.
    void LookUpOwnParts() const;
    static Rect ScreenRect();
    // The canvas on this object when it is a root canvas (its rect is the canvas size).
    // Inline: asked at every rect look, and most objects have no canvas.
    const Canvas* RootCanvasHere() const {
        if (!seenCanvas_ && gameObject()->componentsStamp() == seenOwnStamp_) return nullptr;
        return LookUpRootCanvasHere();
    }
    const Canvas* LookUpRootCanvasHere() const;
    // The same values as rect() and AnchorReference() for a known parent rect and root canvas.
    Rect RectFor(const Rect& parent, const Canvas* rootCanvas) const {
        const glm::vec2 size =
            rootCanvas ? RootCanvasSize(*rootCanvas) : (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
        return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    }
    static glm::vec2 RootCanvasSize(const Canvas& canvas);
    glm::vec2 AnchorReferenceWithin(const Rect& parent) const;
    glm::vec2 AnchorReferenceFor(const Rect& parent, const Canvas* rootCanvas) const {
        if (rootCanvas) return {0, 0};
        const glm::vec2 lo = parent.min() + anchorMin_ * parent.size();
        const glm::vec2 hi = parent.min() + anchorMax_ * parent.size();
        return lo + (hi - lo) * pivot_;
    }
    // Moves localPosition by the change of the anchor reference point since the last look.
    // Inline: mostly nothing moved.
    void SyncTo(glm::vec2 reference) const {
        if (synced_ && lastParent_ == transform().parent() && reference == lastReference_) return;
        SyncToChanged(reference);
    }
    void SyncToChanged(glm::vec2 reference) const;
    glm::vec2 AnchorReference() const;
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    // Counts for layout, and for the rects of others only when one sits in this one.
    void ValuesChanged();
    mutable Rect knownRect_;
    mutable std::uint64_t knownRectAt_ = 0;     // the shapes version it holds for; 0: none
    std::uint64_t valueChanges_ = 1;            // changes of this rect's own values
    bool wakesSleepers_ = false;
    mutable std::uint64_t knownValuesAt_ = 0;   // valueChanges_ when knownRect_ was worked out
    mutable bool synced_ = false;
    mutable std::uint64_t chainSyncedAt_ = 0;   // the version at which this rect and all above it were synced
    mutable glm::vec2 lastReference_{0.0f};
    mutable const Transform* lastParent_ = nullptr;
    // Component look-ups remembered with the components stamp of the object they came from.
    mutable std::uint64_t seenOwnStamp_ = 0;
    mutable const Canvas* seenCanvas_ = nullptr;
    mutable const Transform* seenParent_ = nullptr;
    mutable std::uint64_t seenParentStamp_ = 0;
    mutable RectTransform* seenParentRect_ = nullptr;
};

}  // namespace eng
