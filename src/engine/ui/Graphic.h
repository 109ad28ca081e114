#pragma once
// Base of the visible UI elements (images, labels, figures): a colour, a switch for
// being hit by pointers, and the rect test the event system uses.
#include "engine/Component.h"
#include "engine/anim/ColorTarget.h"
#include "engine/ui/Rect.h"

namespace eng {

class RectTransform;

class Graphic : public Component, public ColorTarget {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Awake() override;

    RectTransform* rectTransform() const;
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    // Colour as drawn: alpha times the canvas groups above.
    Color DrawColor() const;
    // Whether a screen point falls on this graphic (rect and masks above it).
    virtual bool HitTest(glm::vec2 screenPoint) const;
};

// Clips the graphics below it to its rect, for hits and for drawing (a scroll view's viewport).
class RectMask final : public Component {
public:
    // The clip of an object: the intersection of the masks above it, in screen pixels; false when none.
    static bool ClipRect(const GameObject* go, Rect& out);
};

}  // namespace eng
